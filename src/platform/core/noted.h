#pragma once
// A plain field whose writes are counted, program-wide. Code that must notice changes to a
// great many such fields (the physics sync, which looks at every collider's shape and layer
// each step) first asks whether any write happened since it last looked, and reads none of
// them when none did. Reads, comparisons and assignments look as they do on the plain value.
#include <cstdint>

namespace engine {

class NotedWrites {
 public:
  static uint64_t count() { return count_; }
  static void Note() { ++count_; }

 private:
  static inline uint64_t count_ = 0;
};

template <typename T>
class Noted {
 public:
  constexpr Noted() = default;
  constexpr Noted(const T& v) : value_(v) {}  // implicit, as the plain field's initialiser
  Noted(const Noted&) = default;
  Noted& operator=(const T& v) {
    value_ = v;
    NotedWrites::Note();
    return *this;
  }
  Noted& operator=(const Noted& o) { return *this = o.value_; }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }

 private:
  T value_{};
};

}  // namespace engine

#pragma once
// Timed sequences as C++20 coroutines:
//   Sequence TaskShow() { co_await Wait(4.7f); ...; }   started with StartCoroutine(TaskShow()).
// A sequence runs at once up to its first wait; the World resumes it when the wait is over.
// It stops when its object is deactivated or its component destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct WaitRequest {
  enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Sequence };
  Kind kind = Kind::None;
  double until = 0;          // game or real time at which the wait ends
  int64_t frame = 0;         // frame in which the wait began (a wait never ends in that frame)
  std::function<bool()> predicate;
  uint64_t sequenceId = 0;   // for waiting on another sequence
};

class Sequence {
 public:
  struct promise_type {
    WaitRequest wait;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) { if (h_) h_.destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { if (h_) h_.destroy(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// The handle StartCoroutine returns; co_await it to wait for that sequence to finish.
struct Coroutine {
  uint64_t id = 0;
  bool await_ready() const noexcept;
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
  explicit operator bool() const { return id != 0; }
};

// Awaitables.
struct Wait {                  // seconds of game time
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealtime {          // seconds of real time, whatever the time scale
  float seconds;
  explicit WaitRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {             // checked once a frame, after Update
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine

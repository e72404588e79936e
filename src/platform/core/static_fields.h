#pragma once
// Static fields of game classes by "Class.field" name, read and set through their text forms
// (see field_traits.h), so scenario scripts can prepare and check state that outlives scenes
// (GameManager.currentLevel, the garage's return flags, ...).
//
// A class registers each of its static fields once, usually from a namespace-scope constant in
// its own source file:
//
//   const bool kStaticsRegistered =
//       engine::StaticFieldRegistry::Register("GameManager.currentLevel", &GameManager::currentLevel);
//
// The value a field holds when it is registered (its start-of-program value) is remembered, so a
// fresh run can put every registered field back with ResetAll().
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_traits.h"

namespace engine {

struct StaticFieldInfo {
  std::string name;  // "Class.field"
  std::function<std::string()> get;
  std::function<bool(const std::string&)> set;  // false when the text is no value of the field's type
  std::string initial;                          // text form at registration
};

class StaticFieldRegistry {
 public:
  // False (and nothing changes) when the name is malformed or already taken.
  static bool Register(std::string name, std::function<std::string()> get,
                       std::function<bool(const std::string&)> set);
  template <typename F>
  static bool Register(std::string name, F* field) {
    static_assert(FieldTraits<F>::kSettable, "a static field must have a settable text form");
    return Register(
        std::move(name), [field] { return FieldTraits<F>::ToText(*field); },
        [field](const std::string& text) { return FieldTraits<F>::FromText(text, *field); });
  }

  static const StaticFieldInfo* Find(std::string_view name);
  static std::vector<std::string> Names();  // sorted
  // Every registered field back to the value it had when it was registered.
  static void ResetAll();
  // "Class.field": a non-empty class and field name around one dot, no spaces.
  static bool IsWellFormedName(std::string_view name);
};

}  // namespace engine

#pragma once
// Listener lists of buttons and sliders. Listeners run in the order they were added; one added
// or removed while the list runs takes effect from the next run.
//
//   button.onClick.AddListener([] { ... });            // code
//   button.onClick.AddOperation(menu, "StartButton");  // a named operation (scene builders)
//   button.onClick.AddOperation(menu, "LevelSelected", 3);  // with a fixed argument
//
// A bound operation is checked when bound (an unknown name is refused with an error line) and
// looked up again when it runs: if its component has been destroyed in the meantime it is
// skipped with a warning, never called on a dead object.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/value.h"

namespace engine {

namespace detail {
// A component found again by its object's creation number and its place on the object.
struct OperationBinding {
  uint64_t objectSerial = 0;
  size_t componentIndex = 0;
  std::string className;
  std::string operation;
  Value argument;       // fixed argument; monostate passes the event's own value, if any
  bool hasFixedArgument = false;
  static bool Make(Component* target, const std::string& op, const Value& arg, bool fixed, OperationBinding& out);
  void Call(const Value& eventValue) const;
};
Value ToValue(float v);
Value ToValue(int v);
Value ToValue(bool v);
Value ToValue(const std::string& v);
}  // namespace detail

template <typename... Args>
class UIEvent {
  static_assert(sizeof...(Args) <= 1, "interface events carry at most one value");

 public:
  using ListenerId = uint64_t;

  ListenerId AddListener(std::function<void(Args...)> fn) {
    entries_.push_back({++nextId_, std::move(fn), {}, false});
    return nextId_;
  }
  // Returns 0 (and logs an error) when the component is null or has no such operation.
  ListenerId AddOperation(Component* target, const std::string& operation) {
    return AddBinding(target, operation, Value{}, false);
  }
  ListenerId AddOperation(Component* target, const std::string& operation, const Value& argument) {
    return AddBinding(target, operation, argument, true);
  }
  void RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) { entries_.erase(it); return; }
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t listenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.isBinding) {
        Value v{};
        if constexpr (sizeof...(Args) == 1) v = detail::ToValue(args...);
        e.binding.Call(v);
      } else if (e.fn) {
        e.fn(args...);
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::function<void(Args...)> fn;
    detail::OperationBinding binding;
    bool isBinding;
  };
  ListenerId AddBinding(Component* target, const std::string& op, const Value& arg, bool fixed) {
    Entry e{0, nullptr, {}, true};
    if (!detail::OperationBinding::Make(target, op, arg, fixed, e.binding)) return 0;
    e.id = ++nextId_;
    entries_.push_back(std::move(e));
    return nextId_;
  }
  std::vector<Entry> entries_;
  ListenerId nextId_ = 0;
};

}  // namespace engine

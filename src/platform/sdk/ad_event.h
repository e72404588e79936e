#pragma once
// A multicast event of the ad SDK: handlers are added with += and all run, in the order
// they were added, each time the SDK raises the event.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent& operator+=(Handler h) {
    if (h) handlers_.push_back(std::move(h));
    return *this;
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  // A copy is run, so a handler may add handlers or drop the ad that raised the event.
  void Raise(Args... args) const {
    std::vector<Handler> copy = handlers_;
    for (auto& h : copy) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine

#pragma once
// The simulated networks queue their callbacks with a real-time moment; each frame takes the
// ones that are due (never in the frame they were queued), in time order and then in the
// order they were queued.
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/core/time.h"

namespace engine {

template <typename Pending>
std::vector<Pending> TakeDueCallbacks(std::vector<Pending>& queue) {
  std::vector<Pending> due;
  if (queue.empty()) return due;
  double now = Time::realtimeSinceStartup + 1e-9;
  auto split = std::stable_partition(queue.begin(), queue.end(), [&](const Pending& p) {
    return !(p.due <= now && p.frame < Time::frameCount);
  });
  std::move(split, queue.end(), std::back_inserter(due));
  queue.erase(split, queue.end());
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  return due;
}

}  // namespace engine

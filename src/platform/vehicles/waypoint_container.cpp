#include "platform/vehicles/waypoint_container.h"

#include "platform/core/game_object.h"

namespace engine {

const ClassInfo& WaypointContainer::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<WaypointContainer>("WaypointContainer")
                                    .Property("count", [](const WaypointContainer& c) {
                                      return std::to_string(c.count());
                                    });
  return info;
}

const std::vector<Transform*>& WaypointContainer::waypoints() const {
  const auto& children = transform().children();
  uint64_t key = children.size() * 1000003ull ^
                 (children.empty() ? 0 : children.front()->gameObject().serial() * 31 + children.back()->gameObject().serial());
  if (key != cachedFor_ || cache_.size() != children.size()) {
    cache_.assign(children.begin(), children.end());
    cachedFor_ = key;
  }
  return cache_;
}

Vector3 WaypointContainer::PositionOf(int index) const {
  const auto& w = waypoints();
  if (w.empty()) return transform().position();
  int n = static_cast<int>(w.size());
  return w[((index % n) + n) % n]->position();
}

}  // namespace engine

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

// The children themselves: a copy kept beside them would need its own check for changes,
// and the rivals ask for the route dozens of times a step.
const std::vector<Transform*>& WaypointContainer::waypoints() const { return transform().children(); }

Vector3 WaypointContainer::PositionOf(int index) const {
  const auto& w = waypoints();
  if (w.empty()) return transform().position();
  int n = static_cast<int>(w.size());
  return w[((index % n) + n) % n]->position();
}

}  // namespace engine

#pragma once
// A route for rivals: the container's children, in order, are its waypoints (each facing the
// way the route goes on). The route is closed: after the last comes the first.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Transform;

class WaypointContainer : public Component {
  ENGINE_COMPONENT(WaypointContainer)
 public:
  // The waypoints, in driving order.
  const std::vector<Transform*>& waypoints() const;
  int count() const { return static_cast<int>(waypoints().size()); }
  Vector3 PositionOf(int index) const;
};

}  // namespace engine

/*
 * Counts the device as online for every reachability except NotReachable.
 */
#include "race/scene_refs.h"

#include "platform/device/application.h"

namespace game {

bool DeviceOnline() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace game

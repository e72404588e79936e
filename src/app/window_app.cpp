/*
 * Gives the window commands their size option, their choice of a start scene and the lookup of the
 * object under the pointer. Bad input comes back as text for the caller to show.
 */
#include "app/window_app.h"

#include <cerrno>
#include <cstdlib>

#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace app {

// No value means success, and also that the option was absent. Width and height are written only
// after every check has passed, so the caller's defaults survive otherwise.
std::optional<std::string> ReadSize(const ParsedOptions& o, const std::string& name, int& width, int& height) {
  if (!o.Has(name)) return std::nullopt;
  const std::string v = o.Get(name);
  std::string error = "option '--" + name + "' wants WIDTHxHEIGHT from 320x240 to 7680x4320, not '" + v + "'";
  size_t x = v.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= v.size()) return error;
  std::string ws = v.substr(0, x), hs = v.substr(x + 1);
  // The split is at the first x, so "1280x720x2" leaves "720x2" as the height and fails here. The
  // length limit keeps strtol from overflowing.
  if (ws.find_first_not_of("0123456789") != std::string::npos || hs.find_first_not_of("0123456789") != std::string::npos ||
      ws.size() > 5 || hs.size() > 5)
    return error;
  long w = std::strtol(ws.c_str(), nullptr, 10), h = std::strtol(hs.c_str(), nullptr, 10);
  if (w < 320 || w > 7680 || h < 240 || h > 4320) return error;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return std::nullopt;
}

bool QueueScene(engine::World& world, const std::string& nameOrIndex, std::string& error) {
  bool queued = false;
  // A name wins over an index, as in the script runner.
  if (world.BuildIndexOf(nameOrIndex) >= 0) {
    queued = world.LoadScene(nameOrIndex);
  } else if (!nameOrIndex.empty() && nameOrIndex.size() < 6 &&
             nameOrIndex.find_first_not_of("0123456789") == std::string::npos) {
    int index = static_cast<int>(std::strtol(nameOrIndex.c_str(), nullptr, 10));
    if (index < static_cast<int>(world.buildList().size())) queued = world.LoadScene(index);
  }
  if (queued) return true;
  error = "no scene '" + nameOrIndex + "' in the build list; scenes:";
  for (const auto& e : world.buildList()) {
    error += " \"";
    error += e.name;
    error += "\"";
  }
  return false;
}

void InstallColliderPicker() {
  engine::InputSystem::Instance().SetObjectPicker([](const engine::Vector2& p) -> engine::GameObject* {
    // Looked up on every pick, so the picker keeps working after a scene change brings another
    // main camera.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    engine::Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
    engine::RaycastHit hit;
    // The ray stops at the far clip plane, so nothing beyond the camera's view can be picked.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, camera->farClipPlane)) return nullptr;
    return hit.collider ? &hit.collider->gameObject() : nullptr;
  });
}

}  // namespace app

/*
 * Rescales and moves the icon on enable from the main camera's current values; with no main camera
 * it stays as it is.
 */
#include "services/promo/scale_icons.h"

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace game {

const engine::ClassInfo& ScaleIcons::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<ScaleIcons>("ScaleIcons"));
  return info;
}

void ScaleIcons::OnEnable() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // An orthographicSize of 5 gives a scale of 900.
  const float s = kScalePerOrthographicSize * camera->orthographicSize;
  transform().SetLocalScale({s, s, 1.0f});
  const engine::Vector3 corner = camera->ScreenToWorldPoint({0, 0, camera->nearClipPlane});
  engine::Vector3 at = transform().position();
  // Just x is taken from the corner; height and depth are kept.
  at.x = corner.x;
  transform().SetPosition(at);
}

}  // namespace game

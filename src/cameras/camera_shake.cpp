/*
 * Chains two tweens of the object's x angle: Start begins the first and names ShakeIt as its
 * completion callback, and ShakeIt begins the second.
 */
#include "cameras/camera_shake.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace game {

const engine::ClassInfo& CameraShake::StaticClass() {
  // Registering the operation lets a script call it by name.
  static const engine::ClassInfo info = engine::ClassInfo::Of<CameraShake>("CameraShake").Op("ShakeIt", &CameraShake::ShakeIt);
  return info;
}

void CameraShake::Start() {
  const float q = transform().localRotation().x;
  engine::Tween::RotateTo(gameObject(), engine::Tween::Hash("x", q + kDegrees, "time", kSeconds, "delay", 0.0f, "easetype",
                                                            "linear", "islocal", false, "oncomplete", "ShakeIt",
                                                            "oncompletetarget", &gameObject()));
}

void CameraShake::ShakeIt() {
  const float q = transform().localRotation().x;
  // No completion callback is given here, so the chain ends after this tween instead of repeating.
  engine::Tween::RotateTo(gameObject(), engine::Tween::Hash("x", q - kDegrees, "time", kSeconds, "delay", 0.0f, "easetype",
                                                            "linear", "islocal", false));
}

}  // namespace game

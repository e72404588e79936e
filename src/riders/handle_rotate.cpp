#include "riders/handle_rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/vehicles/touch_button.h"

namespace game {

const engine::ClassInfo& HandleRotate::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<HandleRotate>("HandleRotate");
  return info;
}

namespace {
const engine::TouchButton* ButtonUnder(engine::GameObject& group, const char* name) {
  engine::Transform* t = group.transform().Find(name);
  return t ? t->gameObject().GetComponent<engine::TouchButton>() : nullptr;
}
}  // namespace

void HandleRotate::Update() {
  // Found again whenever anything a look-up by name could see has changed. Without the
  // buttons there is nothing to follow: the bars stay as they are.
  if (foundAt_ != engine::GameObject::lookupStamp()) {
    engine::GameObject* group = engine::GameObject::Find("ControllerButtons");
    right_ = group ? ButtonUnder(*group, "Right") : nullptr;
    left_ = group ? ButtonUnder(*group, "Left") : nullptr;
    foundAt_ = engine::GameObject::lookupStamp();
  }
  const engine::TouchButton* right = right_;
  const engine::TouchButton* left = left_;
  if (!right || !left) return;
  float yaw = 0.0f;
  if (right->pressed()) yaw = kTurnDegrees;
  else if (left->pressed()) yaw = -kTurnDegrees;
  transform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
}

}  // namespace game

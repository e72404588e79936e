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
  // Without the buttons there is nothing to follow: the bars stay as they are.
  engine::GameObject* group = engine::GameObject::Find("ControllerButtons");
  if (!group) return;
  const engine::TouchButton* right = ButtonUnder(*group, "Right");
  const engine::TouchButton* left = ButtonUnder(*group, "Left");
  if (!right || !left) return;
  float yaw = 0.0f;
  if (right->pressed()) yaw = kTurnDegrees;
  else if (left->pressed()) yaw = -kTurnDegrees;
  transform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
}

}  // namespace game

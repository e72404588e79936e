#include "cameras/frame_subject.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/rect_transform.h"

namespace game {

const engine::ClassInfo& FrameSubjectAt::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<FrameSubjectAt>("FrameSubjectAt").Field("beside", &FrameSubjectAt::beside);
  return info;
}

engine::Vector2 FrameSubjectAt::Spot(float aspect) const {
  if (aspect < 1) return tall;
  const auto* flow = beside ? beside->GetComponent<engine::FlowLayout>() : nullptr;
  const auto* box = beside ? beside->GetComponent<engine::RectTransform>() : nullptr;
  if (!flow || !box) return wide;
  const engine::Rect own = box->rect(), buttons = flow->chosenArea();
  if (buttons.width <= 0 || own.width <= 0) return wide;  // not laid out yet
  const float middle = (buttons.x + buttons.width / 2 - own.x) / own.width;
  // Buttons on the right half: the subject goes to the mirror place on the left.
  return middle > 0.5f ? engine::Vector2{1 - wide.x, wide.y} : wide;
}

void FrameSubjectAt::LateUpdate() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) return;
  constexpr float kDegrees = 57.29578f;
  const float aspect = camera->aspect();
  const engine::Vector2 at = Spot(aspect);
  const float up = std::tan(camera->verticalFieldOfView() / (2 * kDegrees));
  const float across = up * aspect;
  // Looking away from the subject by the angle at which it should appear off the middle.
  const float yaw = -std::atan((2 * at.x - 1) * across) * kDegrees;
  const float pitch = std::atan((2 * at.y - 1) * up) * kDegrees;
  transform().SetLocalRotation(engine::Quaternion::Euler(pitch, yaw, 0));
}

}  // namespace game

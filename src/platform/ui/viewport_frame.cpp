/*
 * Turns the element's screen rectangle into fractions of the screen each frame and hands them to a
 * camera, which is looked up by name every time.
 */
#include "platform/ui/viewport_frame.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/rect_transform.h"

namespace engine {

const ClassInfo& ViewportFrame::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<ViewportFrame>("ViewportFrame").Field("cameraName", &ViewportFrame::cameraName));
  return info;
}

void ViewportFrame::LateUpdate() {
  GameObject* o = cameraName.empty() ? nullptr : GameObject::Find(cameraName);
  auto* cam = o ? o->GetComponent<Camera>() : nullptr;
  auto* rt = gameObject().GetComponent<RectTransform>();
  // Without a camera or a rectangle, nothing is written this frame.
  if (!cam || !rt) return;
  const float w = static_cast<float>(ScreenSize::width()), h = static_cast<float>(ScreenSize::height());
  const Rect r = rt->screenRect();
  // On a 1920 wide screen, x 1440 and width 480 become 0.75 and 0.25.
  cam->rect = {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace engine

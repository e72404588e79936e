/*
 * Places root canvases over the screen, works out the scale of their units, and adds up the canvas
 * groups above an object. FitToScreen takes the scale from scaleFactor, which asks the scaler
 * beside the outermost canvas, and writes the resulting rectangle straight into the
 * RectTransform's fields. Enabling a canvas enters it in the EventSystem's list and disabling
 * takes it out.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {

const ClassInfo& Canvas::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Canvas>("Canvas")
                                              .Field("sortingOrder", &Canvas::sortingOrder)
                                              .Field("overrideSorting", &Canvas::overrideSorting));
  return info;
}

// Any canvas component above makes this one nested, even a disabled one, because enabled is not
// asked here.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  // The walk goes on past the first canvas found, so with three nested canvases the outermost is
  // returned; without any above, the canvas itself.
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  // A nested canvas gets the root's scale; a scaler placed beside the nested canvas has no effect.
  auto* scaler = root->gameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ComputeScale(ScreenSize::width(), ScreenSize::height());
}

void Canvas::FitToScreen() {
  if (!isRootCanvas()) return;
  float s = scaleFactor();
  float w = static_cast<float>(ScreenSize::width()), h = static_cast<float>(ScreenSize::height());
  RectTransform& rt = EnsureRectTransform(gameObject());
  Transform& t = transform();
  // On a 1920x1080 screen with scale 1.5 the centre goes to (960, 540) and the size becomes
  // 1280x720 units, which the local scale turns back into 1920x1080 pixels.
  t.SetPosition({w * 0.5f, h * 0.5f, 0});
  t.SetRotation(Quaternion::identity());
  t.SetLocalScale({s, s, 1});
  // Each call is handed the field while it still holds its old value, so these four lines must
  // stay ahead of the assignments.
  rt.NoteChange(rt.anchorMin_, {0, 0});
  rt.NoteChange(rt.anchorMax_, {0, 0});
  rt.NoteChange(rt.pivot_, {0.5f, 0.5f});
  rt.NoteChange(rt.sizeDelta_, {w / s, h / s});
  rt.anchorMin_ = rt.anchorMax_ = {0, 0};
  rt.pivot_ = {0.5f, 0.5f};
  rt.sizeDelta_ = {w / s, h / s};
  rt.haveWritten_ = true;
  rt.canvasDriven_ = true;
  // Read back from the transform, so this has to follow SetPosition.
  rt.written_ = {t.localPosition().x, t.localPosition().y};
  rt.anchoredPosition_ = rt.written_;
}

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() { EventSystem::Instance().Add(this); }

void Canvas::OnDisable() {
  if (auto* es = World::current().FindService<EventSystem>()) es->Remove(this);
}

const ClassInfo& CanvasScaler::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<CanvasScaler>("CanvasScaler")
          .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
          .Field("scaleFactor", &CanvasScaler::scaleFactor)
          .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
          .Property(
              "referenceResolution", [](const CanvasScaler& c) { return Vector2ToText(c.referenceResolution); },
              [](CanvasScaler& c, const std::string& s) {
                // Text that does not parse leaves the resolution as it was and reports failure.
                auto v = ParseVector2(s);
                if (v) c.referenceResolution = *v;
                return v.has_value();
              }));
  return info;
}

float CanvasScaler::ComputeScale(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // FitToScreen divides by the result, so sizes that would give zero or a negative ratio fall back
  // to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // A 1080x2400 screen with a 1280x720 reference gives 1080 / 720 = 1.5.
  if (uiScaleMode == ScaleMode::ScaleWithShorterSide)
    return static_cast<float>(std::min(screenWidth, screenHeight)) / std::min(referenceResolution.x, referenceResolution.y);
  // Blend in log space so that a screen twice as wide and half as high scales by 1 at 0.5.
  float lw = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // A 2560x720 screen with a 1280x720 reference has lw = 1 and lh = 0; at 0.5 the scale is 2^0.5,
  // about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

const ClassInfo& CanvasGroup::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<CanvasGroup>("CanvasGroup")
                                              .Field("alpha", &CanvasGroup::alpha)
                                              .Field("interactable", &CanvasGroup::interactable)
                                              .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                              .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));
  return info;
}

GroupState GroupStateOf(const GameObject& o) {
  GroupState s;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= Mathf::Clamp01(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // The flag only ends the climb after this object, so all enabled groups on the same object
      // still count. Two groups with alpha 0.5 along the way give 0.25.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine

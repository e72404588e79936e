/*
 * Scales the holder with its parent's height and gives each child the inverse scale, so a child's
 * position counts in large units while its contents keep canvas size. FitSelf must run before
 * ArrangeChildren, which uses the unit and size it stores.
 */
#include "platform/ui/slide_rail.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

const ClassInfo& SlideRail::StaticClass() {
  static const ClassInfo info =
      std::move(ClassInfo::Of<SlideRail>("SlideRail").Field("offScreenAt", &SlideRail::offScreenAt).Property("unit", [](const SlideRail& r) {
        return FormatFloat(r.unit());
      }));
  return info;
}

void SlideRail::FitSelf(RectTransform&, const Rect& parentRect) {
  screen_ = {parentRect.width, parentRect.height};
  // A panel as tall as the screen, centred offScreenAt units up, clears it with a margin.
  unit_ = std::max(1.0f, parentRect.height * 1.05f / std::max(1.0f, offScreenAt));
  // A parent 1000 high with offScreenAt 10 gives a unit of 105, putting local y 10 at 1050.
  Transform& t = transform();
  if (t.localScale().x != unit_ || t.localScale().y != unit_) t.SetLocalScale({unit_, unit_, 1});
}

void SlideRail::ArrangeChildren(RectTransform&, const Rect&) {
  const float back = 1 / unit_;
  for (Transform* child : transform().children()) {
    if (child->localScale().x != back || child->localScale().y != back) child->SetLocalScale({back, back, 1});
    if (auto* rt = child->gameObject().GetComponent<RectTransform>())
      if (!(rt->sizeDelta() == screen_)) rt->SetSizeDelta(screen_);
  }
}

}  // namespace engine

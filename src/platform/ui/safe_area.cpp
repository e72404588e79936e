/*
 * Three layout hooks place a rectangle from its parent's rectangle whenever FitSelf is called. One
 * stretches an object over the safe area, one shifts a single anchored element by the safe area's
 * margins, and one swaps between two placements by the parent's shape. Each remembers what it
 * first found or last wrote, so a repeated pass does not build on its own output. The first two
 * share SafeWithin for the area, ShrinkToFit for the factor and ApplyScale for the write.
 */
#include "platform/ui/safe_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/ui/free_space.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_cover.h"

namespace engine {

const ClassInfo& SafeArea::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<SafeArea>("SafeArea")
                                              .Field("fitWidth", &SafeArea::fitWidth)
                                              .Field("fitHeight", &SafeArea::fitHeight)
                                              .Field("uprightFitWidth", &SafeArea::uprightFitWidth)
                                              .Field("scale", &SafeArea::scale));
  return info;
}

const ClassInfo& UprightPlacement::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<UprightPlacement>("UprightPlacement");
  return info;
}

void UprightPlacement::FitSelf(RectTransform& self, const Rect& parentRect) {
  // Captured once, before the write below replaces it; later passes return to it when the parent
  // is no longer upright.
  if (!design_) design_ = Design{self.anchorMin(), self.anchorMax(), self.anchoredPosition()};
  // The comparison is strict, so a square parent keeps the builder's placement.
  const bool upright = parentRect.height > parentRect.width;
  const Vector2 mn = upright ? anchor : design_->anchorMin, mx = upright ? anchor : design_->anchorMax;
  const Vector2 at = upright ? position : design_->position;
  if (self.anchorMin() == mn && self.anchorMax() == mx && self.anchoredPosition() == at) return;
  self.Set(mn, mx, at, self.sizeDelta(), self.pivot());
}

const ClassInfo& SafeAnchor::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<SafeAnchor>("SafeAnchor")
                                              .Field("fitWidth", &SafeAnchor::fitWidth)
                                              .Field("fitHeight", &SafeAnchor::fitHeight)
                                              .Field("uprightFitWidth", &SafeAnchor::uprightFitWidth)
                                              .Field("avoidCovers", &SafeAnchor::avoidCovers));
  return info;
}

// The tighter limit wins: a 600 x 400 area with limits 800 and 500 gives min(0.75, 0.8) = 0.75. A
// limit or side of zero or less is skipped, and the floor of 0.05 keeps a scale made from the
// result above zero.
float ShrinkToFit(const Rect& area, float fitWidth, float fitHeight) {
  float k = 1;
  if (fitWidth > 0 && area.width > 0) k = std::min(k, area.width / fitWidth);
  if (fitHeight > 0 && area.height > 0) k = std::min(k, area.height / fitHeight);
  return std::max(k, 0.05f);
}

namespace {

// The safe area in the parent's own space, inside the parent's rectangle.
Rect SafeWithin(const Transform& parent, const Rect& parentRect) {
  // The safe area comes in screen pixels and has to be in the parent's units before the two can be
  // intersected. With no overlap the parent's whole rectangle stands in.
  Rect safe = Intersection(parentRect, ScreenToLocalRect(parent, SafeAreaRect(ScreenSize::width(), ScreenSize::height())));
  return safe.width > 0 && safe.height > 0 ? safe : parentRect;
}

// Writes a uniform scale unless someone else has changed it since this layout last did.
void ApplyScale(Transform& t, float scale, std::optional<float>& written) {
  // With nothing written yet the current scale counts as ours. Later only an exact match of x
  // does: after writing 0.8, a tween's 0.9 is left alone, and the layout takes over again once x
  // is back at 0.8.
  const float current = t.localScale().x;
  const bool ours = written ? current == *written : true;
  if (!ours) return;
  if (current != scale || t.localScale().y != scale) t.SetLocalScale({scale, scale, t.localScale().z});
  written = scale;
}

}  // namespace

void SafeArea::FitSelf(RectTransform& self, const Rect& parentRect) {
  const Transform* parent = transform().parent();
  if (!parent) return;
  Rect safe = SafeWithin(*parent, parentRect);
  const float want = scale > 0 ? scale : 1;
  const float width = safe.height > safe.width && uprightFitWidth > 0 ? uprightFitWidth : fitWidth;
  // The limits grow with the wanted size, so enlarging stops where the room ends: 900 units of
  // safe width, fitWidth 800 and want 1.5 give 1.5 * 900 / 1200 = 1.125, and 800 * 1.125 is 900
  // again.
  const float k = want * ShrinkToFit(safe, width * want, fitHeight * want);
  ApplyScale(transform(), k, writtenScale_);
  // Read back instead of using k, because ApplyScale may have left another scale in place.
  const float s = transform().localScale().x > 0 ? transform().localScale().x : 1;
  // With stretched anchors the size is a difference from the parent's. For a parent 1000 wide, a
  // safe width of 900 and s 0.75 it is 1200 - 1000 = 200; the 1200 units then cover 900 once
  // scaled.
  Vector2 size{safe.width / s - parentRect.width, safe.height / s - parentRect.height};
  Vector2 at = safe.center() - parentRect.center();
  if (self.anchorMin() == Vector2{0, 0} && self.anchorMax() == Vector2{1, 1} && self.sizeDelta() == size &&
      self.pivot() == Vector2{0.5f, 0.5f} && self.anchoredPosition() == at)
    return;
  self.Set({0, 0}, {1, 1}, at, size);
}

// An element on the top or bottom edge steps down or up past a banner reserved on that edge
// above or below it. The step is the banner's depth from the edge, the same for every element
// there, so a column of elements moves together and keeps its order.
float SafeAnchor::StepOffCovers(const RectTransform& self, const Transform& parent, const Rect& safe, const Vector2& at,
                                const Vector2& anchorPoint) const {
  const Vector2 a = self.anchorMin();
  if (a.y != 0 && a.y != 1) return 0;
  const float scale = transform().localScale().x;
  const Vector2 size = self.sizeDelta() * scale;
  // anchorPoint + at is where the pivot sits; a pivot x of 0 puts the centre half a width to its
  // right.
  const Vector2 centre = anchorPoint + at + Vector2{(0.5f - self.pivot().x) * size.x, (0.5f - self.pivot().y) * size.y};
  const float x0 = centre.x - size.x * 0.5f, x1 = centre.x + size.x * 0.5f;
  constexpr float kGap = 8;
  float step = 0;
  for (const Rect& screen : ScreenCover::Instance().Reserved()) {
    Rect r = ScreenToLocalRect(parent, screen);
    // A banner beside the element, or just touching its side, causes no step.
    if (r.xMax() <= x0 || r.xMin() >= x1) continue;
    // For a safe top of 500 and a banner from 440 to 500 the step is -(60 + 8) = -68. Taking the
    // minimum keeps the deepest of several banners; the bottom edge mirrors this with the maximum.
    if (a.y == 1 && r.yMax() >= safe.yMax() - 1) step = std::min(step, -(safe.yMax() - r.yMin() + kGap));
    if (a.y == 0 && r.yMin() <= safe.yMin() + 1) step = std::max(step, r.yMax() - safe.yMin() + kGap);
  }
  return step;
}

void SafeAnchor::FitSelf(RectTransform& self, const Rect& parentRect) {
  const Transform* parent = transform().parent();
  if (!parent) return;
  // Has to come before ApplyScale: the factor multiplies the design scale, so repeated passes do
  // not compound.
  if (!design_) design_ = Design{self.anchoredPosition(), transform().localScale()};
  Rect safe = SafeWithin(*parent, parentRect);
  const float width = safe.height > safe.width && uprightFitWidth > 0 ? uprightFitWidth : fitWidth;
  const float k = ShrinkToFit(safe, width, fitHeight);
  ApplyScale(transform(), design_->scale.x * k, writtenScale_);
  // The anchor point in the safe area instead of in the whole parent.
  const Vector2 a = self.anchorMin();
  // Both points use the same anchor fraction, so their difference is the margin on that side. With
  // a parent's right edge at 500 and the safe one at 470, anchor x 1 gives -30; a design x of -20
  // at k 0.5 makes it -40.
  const Vector2 inSafe{safe.xMin() + a.x * safe.width, safe.yMin() + a.y * safe.height};
  const Vector2 inParent{parentRect.xMin() + a.x * parentRect.width, parentRect.yMin() + a.y * parentRect.height};
  Vector2 at = inSafe - inParent + design_->position * k;
  // StepOffCovers reads the current local scale, so ApplyScale must already have run.
  if (avoidCovers) at.y += StepOffCovers(self, *parent, safe, at, inParent);
  if (writtenAt_) {  // moved by someone else since (a tween): theirs
    // Returning keeps writtenAt_ as it was, so the position stays untouched until the element is
    // back within 0.01 of that spot. The scale has been handled separately above.
    const Vector2 d = self.anchoredPosition() - *writtenAt_;
    if (std::abs(d.x) > 0.01f || std::abs(d.y) > 0.01f) return;
  }
  if (!(self.anchoredPosition() == at)) self.SetAnchoredPosition(at);
  writtenAt_ = at;
}

}  // namespace engine

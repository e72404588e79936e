/*
 * Flips the direct children whose state differs from the flag, with `flipped_` recording which
 * ones are mirrored now. Flipping twice restores a child, so one function serves both ways.
 */
#include "platform/ui/mirrored_layout.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

const ClassInfo& MirroredLayout::StaticClass() {
  static const ClassInfo info =
      std::move(ClassInfo::Of<MirroredLayout>("MirroredLayout").Field("mirrored", &MirroredLayout::mirrored));
  return info;
}

namespace {
void Flip(RectTransform& rt) {
  Vector2 mn = rt.anchorMin(), mx = rt.anchorMax(), pv = rt.pivot(), at = rt.anchoredPosition();
  // The new minimum comes from the old maximum, which keeps them in order: anchors 0 and 0.25
  // become 0.75 and 1.
  rt.Set({1 - mx.x, mn.y}, {1 - mn.x, mx.y}, {-at.x, at.y}, rt.sizeDelta(), {1 - pv.x, pv.y});
}
}  // namespace

void MirroredLayout::ArrangeChildren(RectTransform&, const Rect&) {
  for (Transform* child : transform().children()) {
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    bool isFlipped = flipped_.count(child) > 0;
    if (mirrored == isFlipped) continue;
    Flip(*rt);
    if (mirrored) flipped_.insert(child);
    else flipped_.erase(child);
  }
}

}  // namespace engine

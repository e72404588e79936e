/*
 * Works out interface rectangles from anchors, pivot and size, and writes the matching local
 * position into the Transform. `written_` holds the last x and y put there, so a mismatch means
 * that something else moved the element, and the move becomes its new anchored position. Setters
 * of anchors, pivot and size adopt such a move first, then store the value and write the position
 * again. Sizes can depend on the rectangles above, so screen queries sync the chain from the root
 * down unless told not to.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {
std::function<std::string(const RectTransform&)> Show(Vector2 (RectTransform::*get)() const) {
  return [get](const RectTransform& r) { return Vector2ToText((r.*get)()); };
}
// Goes through the given setter, so its change notes and position write happen for text as well;
// text that fails to parse changes nothing and returns false.
std::function<bool(RectTransform&, const std::string&)> Store(void (RectTransform::*set)(const Vector2&)) {
  return [set](RectTransform& r, const std::string& s) {
    auto v = ParseVector2(s);
    if (v) (r.*set)(*v);
    return v.has_value();
  };
}
}  // namespace

const ClassInfo& RectTransform::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<RectTransform>("RectTransform")
          .Property("anchorMin", Show(&RectTransform::anchorMin), Store(&RectTransform::SetAnchorMin))
          .Property("anchorMax", Show(&RectTransform::anchorMax), Store(&RectTransform::SetAnchorMax))
          .Property("pivot", Show(&RectTransform::pivot), Store(&RectTransform::SetPivot))
          .Property("sizeDelta", Show(&RectTransform::sizeDelta), Store(&RectTransform::SetSizeDelta))
          .Property("anchoredPosition", Show(&RectTransform::anchoredPosition), Store(&RectTransform::SetAnchoredPosition))
          .Property("rect", [](const RectTransform& r) { return r.rect().ToString(); }));
  return info;
}

// Only the direct parent counts. Without a rectangle there the result is empty, so the anchors add
// nothing and the size is `sizeDelta_` alone.
Rect RectTransform::ParentRect() const {
  const Transform* p = transform().parent();
  if (!p) return {};
  const auto* prt = p->gameObject().GetComponent<RectTransform>();
  return prt ? prt->rect() : Rect{};
}

// The point at the pivot's fraction of the anchor box. With a parent from -100 to 100, anchors 0
// and 0.5 and pivot 0.5, ax is 0.25 and the point lies at -50.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

// Compared exactly, so even the smallest outside move counts. z is left out, as writes here keep
// the Transform's own.
bool RectTransform::LocalPositionIsWritten() const {
  const Vector3& lp = transform().localPosition();
  return lp.x == written_.x && lp.y == written_.y;
}

void RectTransform::AdoptTransformMoves(const Rect& parent) const {
  // Before the first write there is nothing to compare with, and the Transform's starting position
  // must not pass for a move.
  if (!haveWritten_ || LocalPositionIsWritten()) return;
  const Vector3& lp = transform().localPosition();
  // Moved by something else (a tween, a reparenting that kept the world place): that is the
  // element's new position.
  Vector2 ref = AnchorReference(parent);
  anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
  written_ = {lp.x, lp.y};
}

void RectTransform::WriteLocalPosition(const Rect& parent) const {
  Vector2 ref = AnchorReference(parent);
  Vector2 p = ref + anchoredPosition_;
  Transform& t = transform();
  t.SetLocalPosition({p.x, p.y, t.localPosition().z});
  written_ = p;
  haveWritten_ = true;
}

Vector2 RectTransform::anchoredPosition() const {
  AdoptTransformMoves();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  // Must run before the new anchor is stored, because the move is measured from the old one. With
  // a parent from -100 to 100 and default anchors, a tween to x = 30 is adopted as 30; an anchor
  // minimum of 0 then puts the reference at -50 and the element at -20.
  AdoptTransformMoves();
  NoteChange(anchorMin_, v);
  anchorMin_ = v;
  WriteLocalPosition();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  AdoptTransformMoves();
  NoteChange(anchorMax_, v);
  anchorMax_ = v;
  WriteLocalPosition();
}

void RectTransform::SetAnchors(const Vector2& mn, const Vector2& mx) {
  AdoptTransformMoves();
  NoteChange(anchorMin_, mn);
  NoteChange(anchorMax_, mx);
  anchorMin_ = mn;
  anchorMax_ = mx;
  WriteLocalPosition();
}

void RectTransform::SetPivot(const Vector2& v) {
  AdoptTransformMoves();
  NoteChange(pivot_, v);
  pivot_ = v;
  WriteLocalPosition();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  AdoptTransformMoves();
  NoteChange(sizeDelta_, v);
  // The local position does not depend on the size, so the element grows around its pivot.
  sizeDelta_ = v;
  WriteLocalPosition();
}

// A new position moves the element without changing any rectangle's size: a placement
// change, like a move of its transform, not a change of the tree's make-up.
void RectTransform::SetAnchoredPosition(const Vector2& v) {
  // No outside move is adopted first, since `v` replaces whatever position there was.
  if (!(anchoredPosition_ == v)) transform().NotePlacementChange();
  anchoredPosition_ = v;
  WriteLocalPosition();
}

void RectTransform::SetAnchoredPosition(const Vector2& v, const Rect& parentRect) {
  if (!(anchoredPosition_ == v)) transform().NotePlacementChange();
  anchoredPosition_ = v;
  WriteLocalPosition(parentRect);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = ParentRect();
  Vector2 d = sizeDelta_;
  // Takes off what the anchors already give: under a parent 200 wide, anchors 0 and 1 need -50 for
  // a width of 150.
  if (axis == Axis::Horizontal) d.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else d.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

void RectTransform::Set(const Vector2& aMin, const Vector2& aMax, const Vector2& pos, const Vector2& size, const Vector2& piv) {
  NoteChange(anchorMin_, aMin);
  NoteChange(anchorMax_, aMax);
  NoteChange(pivot_, piv);
  NoteChange(sizeDelta_, size);
  // Unlike in SetAnchoredPosition, a new position is noted here as a change of the tree.
  NoteChange(anchoredPosition_, pos);
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  pivot_ = piv;
  sizeDelta_ = size;
  anchoredPosition_ = pos;
  WriteLocalPosition();
}

Rect RectTransform::rect() const {
  if (canvasDriven_) {
    // Always the current screen, even before the next layout pass has placed the canvas.
    auto* c = gameObject().GetComponent<Canvas>();
    if (c && c->isRootCanvas()) {
      // Pixels over the scale give canvas units, centred on the origin whatever the pivot: 1920 by
      // 1080 at scale 2 is 960 by 540 from (-480, -270).
      float s = c->scaleFactor();
      float w = static_cast<float>(ScreenSize::width()) / s, h = static_cast<float>(ScreenSize::height()) / s;
      return {-0.5f * w, -0.5f * h, w, h};
    }
  }
  return SizeWithin(ParentRect());
}

Rect RectTransform::RectWithin(const Rect& parentRect) const {
  // A canvas-driven rectangle takes its size from the screen, not from the parent.
  return canvasDriven_ ? rect() : SizeWithin(parentRect);
}

// The pivot is the origin, so a width of 100 with pivot 0.25 runs from -25 to 75. A negative delta
// larger than the anchored span gives a negative size, which the hit test refuses.
Rect RectTransform::SizeWithin(const Rect& parent) const {
  float w = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::Sync() {
  // Writing first would overwrite an outside move before it was read.
  AdoptTransformMoves();
  WriteLocalPosition();
}

Rect RectTransform::SyncWithin(const Rect& parentRect) {
  AdoptTransformMoves(parentRect);
  WriteLocalPosition(parentRect);
  return RectWithin(parentRect);
}

void RectTransform::SyncChain() const {
  // From the top down, each rectangle handed its parent's rect as worked out a step before:
  // a sync moves rectangles but never resizes them, so that rect is the one the parent
  // would give if asked afresh (which would walk the whole chain above it again).
  constexpr size_t kRoom = 24;
  RectTransform* shallow[kRoom];
  std::vector<RectTransform*> deep;
  size_t n = 0;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) {
      // The 25th rectangle moves the first 24 into the vector, which goes on in the same order:
      // this one first, the topmost last.
      if (n == kRoom) deep.assign(shallow, shallow + kRoom);
      if (n >= kRoom) deep.push_back(r);
      else shallow[n] = r;
      ++n;
    }
  RectTransform* const* chain = n > kRoom ? deep.data() : shallow;
  const RectTransform* above = nullptr;
  Rect aboveRect;
  for (size_t k = n; k-- > 0;) {
    RectTransform& r = *chain[k];
    // The rect of the object right above, as ParentRect gives it: none when that object is
    // not a rectangle.
    const Transform* parent = r.transform().parent();
    // `above` may lie further up, past an object without a rectangle, and its rect must not be
    // used then.
    const Rect parentRect = above && parent == &above->transform() ? aboveRect : Rect{};
    auto* c = r.canvasDriven_ ? r.gameObject().GetComponent<Canvas>() : nullptr;
    if (c && c->isRootCanvas()) {
      c->FitToScreen();
    } else {
      if (r.haveWritten_ && !r.LocalPositionIsWritten()) r.AdoptTransformMoves(parentRect);
      r.WriteLocalPosition(parentRect);
    }
    above = &r;
    aboveRect = r.RectWithin(parentRect);
  }
}

void RectTransform::GetWorldCorners(Vector3 corners[4], bool syncFirst) const {
  if (syncFirst) SyncChain();
  Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
  corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
  corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Under rotation the extremes can lie at any corner.
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::screenCenter() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // Corners 0 and 2 are opposite, so their midpoint is the centre under rotation too.
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

Vector2 RectTransform::ScreenToLocal(const Vector2& p, bool syncFirst) const {
  if (syncFirst) SyncChain();
  Vector3 l = transform().InverseTransformPoint({p.x, p.y, transform().position().z});
  return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& p, bool syncFirst) const {
  if (syncFirst) {
    Vector3 s = transform().lossyScale();
    if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f) return false;  // as below, before anything is synced
    SyncChain();
  }
  return ContainsScreenPoint(p, rect());
}

bool RectTransform::ContainsScreenPoint(const Vector2& p, const Rect& r) const {
  Vector3 s = transform().lossyScale();
  if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f) return false;  // squashed flat: nothing to hit
  Vector2 l = ScreenToLocal(p, false);
  // Edges count as inside, so neighbours sharing one both contain a point on it. The size tests
  // keep an empty rectangle from being hit along its edge.
  return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax() && r.width > 0 && r.height > 0;
}

void RectTransform::Awake() {
  // A setter called before waking has already placed the element, and writing again would lose any
  // outside move made since.
  if (!haveWritten_) WriteLocalPosition();
}

RectTransform& EnsureRectTransform(GameObject& o) {
  if (auto* r = o.GetComponent<RectTransform>()) return *r;
  return o.AddComponent<RectTransform>();
}

}  // namespace engine

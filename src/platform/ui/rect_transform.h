#pragma once
// A user-interface rectangle: anchors in the parent's rectangle, a pivot, a position from the
// anchors and a size delta, as interface designers set them. Rectangles are in canvas units:
// screen pixels unless a CanvasScaler scales the canvas.
//
// The object's Transform stays the source of the on-screen placement: the rectangle keeps the
// Transform's local position equal to the anchor point plus the anchored position (x, y), so
// rotations, scales and tweens of the Transform move the element as expected, and a change to
// the local position made by anything else is read back as a new anchored position. A root
// canvas's Transform sits at the screen centre, so world positions of interface elements are
// screen pixels.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/render/rect.h"

namespace engine {

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  // The same for a caller that already holds the parent's rect (what the parent's rect()
  // gives), moving many children of one parent a frame.
  void SetAnchoredPosition(const Vector2& v, const Rect& parentRect);
  // Sets the size along one axis keeping the anchors (sizeDelta adjusted).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors, pivot, position and size in one call (what scene builders write).
  void Set(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition,
           const Vector2& sizeDelta, const Vector2& pivot = {0.5f, 0.5f});

  // The rectangle in its own space, relative to the pivot.
  Rect rect() const;
  // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  // These and the hit tests below bring the rectangles above up to date first, unless told
  // that a layout pass just did (the event system's inner loops).
  void GetWorldCorners(Vector3 corners[4], bool syncFirst = true) const;
  // The smallest screen rectangle holding the corners.
  Rect screenRect() const;
  Vector2 screenCenter() const;
  bool ContainsScreenPoint(const Vector2& screenPoint, bool syncFirst = true) const;
  // The same test for a walk down a laid-out tree that knows this rectangle's rect already.
  bool ContainsScreenPoint(const Vector2& screenPoint, const Rect& ownRect) const;
  // A screen point in this rectangle's own space (pivot at the origin).
  Vector2 ScreenToLocal(const Vector2& screenPoint, bool syncFirst = true) const;

  // Brings the Transform's local position in line with the anchors and parent size (after a
  // screen resize or a parent change); the event system and the drawer call it.
  void Sync();
  // Sync for this rectangle and every one above it, root first.
  void SyncChain() const;
  // Sync, for a layout pass walking down the tree that already knows the parent's rect
  // (what rect() of the parent's RectTransform gives, or an empty one without it). Returns
  // this rectangle's rect, for its children.
  Rect SyncWithin(const Rect& parentRect);
  // What rect() gives when the parent's rect is `parentRect`.
  Rect RectWithin(const Rect& parentRect) const;

  void Awake() override;

 private:
  friend class Canvas;
  Rect ParentRect() const;  // the parent's rect in the parent's own space
  Vector2 AnchorReference(const Rect& parent) const;
  Rect SizeWithin(const Rect& parent) const;  // from anchors, size and pivot alone
  // The parent's rect is only worked out when the position did move (reading the anchored
  // position is frequent, and the rect asks the whole chain above).
  void AdoptTransformMoves() const {
    if (haveWritten_ && !LocalPositionIsWritten()) AdoptTransformMoves(ParentRect());
  }
  bool LocalPositionIsWritten() const;
  void AdoptTransformMoves(const Rect& parent) const;
  // A value about to change tells the layout pass its tree has moved (transform.h).
  void NoteChange(const Vector2& now, const Vector2& next) {
    if (!(now == next)) transform().NoteSubtreeChange();
  }
  void WriteLocalPosition() const { WriteLocalPosition(ParentRect()); }
  void WriteLocalPosition(const Rect& parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_{0, 0};
  mutable Vector2 written_{0, 0};  // the local x, y this rectangle last wrote
  mutable bool haveWritten_ = false;
  bool canvasDriven_ = false;      // a root canvas sizes and places this one from the screen
};

// The object's RectTransform, added if it has none.
RectTransform& EnsureRectTransform(GameObject& o);

}  // namespace engine

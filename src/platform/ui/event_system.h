#pragma once
// The interface's event system and draw list.
//
// Pointer input (from the InputSystem, or pressed directly by scripts) goes to the topmost
// element under the pointer that takes input: root canvases by sort order, then hierarchy
// order within a canvas, later siblings on top. An element takes input when it is an enabled
// Graphic with raycastTarget on an active object, in an enabled canvas, and no canvas group
// above it has alpha 0, interactable false or blocksRaycasts false. Anything else neither
// takes nor blocks input.
//
// The event goes to the element's object, or, when that object carries only drawing and
// layout components (Graphic, RectTransform, Canvas, CanvasGroup, CanvasScaler), to the nearest
// parent that carries something else (a Text on a Button presses the Button). Every active,
// enabled component of that object receives OnPointerDown; OnPointerUp goes to the pressed
// object wherever the pointer is released; OnPointerClick follows when it is released over the
// same object. Each pointer (mouse buttons, each touch) has its own press, so several elements
// can be held at once.
//
// A press is cancelled when its object stops taking input while held: deactivated, its
// components disabled, or a canvas group above it closed. A cancelled press never clicks. An
// object that is still active gets OnPointerUp at once; one that went inactive gets nothing
// more (its OnDisable is where it lets go, as its components' OnDisable runs anyway), and
// showing it again while the pointer is still down does not press it again.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/service.h"
#include "platform/input/input_system.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"

namespace engine {

class Canvas;
class LayoutHook;
class TextMesh;

// One drawn element, in screen pixels, in draw order (later on top).
struct UIDrawItem {
  enum class Kind { Shape, Text };
  Kind kind = Kind::Shape;
  const GameObject* object = nullptr;
  Color color;                              // graphic colour x button tint x canvas group alpha
  // Shape: triangles in screen pixels, with texture coordinates; texture null = plain colour.
  std::vector<Image::Vertex> triangles;
  std::shared_ptr<Texture2D> texture;
  // Text: the string laid out in the rectangle given by the corners (bottom-left, top-left,
  // top-right, bottom-right), at fontSize times pixelScale pixels.
  std::string text;
  std::string font;
  int fontSize = 0;
  float pixelScale = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vector3 corners[4];
  int canvasSortingOrder = 0;
};

// The result of a scripted pointer action: ok, or why nothing was delivered.
struct UIActionResult {
  bool ok = false;
  std::string reason;
  explicit operator bool() const { return ok; }
};

class EventSystem : public Service, public PointerListener {
 public:
  EventSystem();
  ~EventSystem() override;
  static EventSystem& Instance();

  // Hit tests at a screen point (canvas layout brought up to date first).
  GameObject* RaycastTopmost(const Vector2& screenPoint);
  std::vector<GameObject*> RaycastAll(const Vector2& screenPoint);  // topmost first
  // The object an event at that element would go to (see above), or null.
  static GameObject* HandlerFor(GameObject& element);
  // Takes input now (active, enabled, in an enabled canvas, groups open)?
  static bool TakesInput(const GameObject& o);

  // Pointer state.
  bool IsPointerOverGameObject(int pointerId = kMouseLeftPointer);
  GameObject* pressedObject(int pointerId) const;
  const PointerEventData* pointer(int pointerId) const;

  // Pointer events now, not queued: the InputSystem's listener calls and scripted presses.
  void PointerDown(int pointerId, const Vector2& screenPoint);
  void PointerMove(int pointerId, const Vector2& screenPoint);
  void PointerUp(int pointerId, const Vector2& screenPoint);
  void PointerCancel(int pointerId);

  // Scripted actions on a named element, at the centre of its rectangle as a finger would.
  // They fail, delivering nothing, when the element does not take input, its centre is off
  // the screen, or another element or something the platform draws over the interface (an
  // ad, see screen_cover.h) covers its centre.
  // Without a pointer id, a free one from kFirstScriptPointer up is used, so several
  // elements can be held at once (gas and steering).
  // Whether a finger at the centre of the element would reach it now (the checks a scripted
  // press makes, without pressing); the element the hit test found there goes to hitOut,
  // the point it was found at to atOut.
  UIActionResult CanPress(GameObject& element, GameObject** hitOut = nullptr, Vector2* atOut = nullptr);
  static constexpr int kAnyPointer = -1000;
  static constexpr int kFirstScriptPointer = 100;
  UIActionResult Press(GameObject& element, int pointerId = kAnyPointer);
  UIActionResult Release(GameObject& element);  // lets go of the pointer that pressed it
  UIActionResult Click(GameObject& element, int pointerId = kAnyPointer);

  // Draw list of every root canvas, in draw order.
  std::vector<UIDrawItem> CollectDrawList();
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  void CanvasesInDrawOrder(std::vector<Canvas*>& out) const;  // into a list the caller keeps
  const std::vector<TextMesh*>& textMeshes() const { return textMeshes_; }
  // Places root canvases over the screen and brings rectangles in line (done before each
  // hit test and draw list; exposed for the drawer and tests). A canvas's tree is laid out
  // again only when something in it changed since its last pass (transform.h's subtree
  // stamp: placements, parents, activation, components, rectangles), or what a pass reads
  // from outside it did: the screen, its scale, the safe area, the reserved ad places, or a
  // layout hook's settings. A pass over a tree that stood still would change nothing.
  // When only placements changed (a needle turned, a bar scaled, a button moved by a tween)
  // and no layout hook reads them, only the moved elements are placed again, as a whole pass
  // would place them.
  void Layout();
  // For tests: lay out the trees that look unchanged, or had only their moved branches
  // placed, anyway, and count (and log) each that did change, which would mean a change the
  // stamps missed; the same for the hit tests' kept element lists (see CollectHits).
  bool checkSkippedLayouts = false;
  int64_t skippedLayouts() const { return skippedLayouts_; }
  int64_t branchLayouts() const { return branchLayouts_; }
  int64_t missedLayoutChanges() const { return missedLayoutChanges_; }
  int64_t missedHitListChanges() const { return missedHitListChanges_; }

  // PointerListener.
  void BeginInputFrame() override;
  void OnPointerEvent(const PointerEvent& e) override;
  // Service.
  void OnSceneUnloading(Scene& s) override;

  void Add(Canvas* c);
  void Remove(Canvas* c);
  void Add(TextMesh* t);
  void Remove(TextMesh* t);
  // Layout components (layout_hook.h) register while enabled, so the pass asks only their objects.
  void AddLayoutHook(Component* c);
  void RemoveLayoutHook(Component* c);

 private:
  // A down whose hit test is already done (a scripted press finds what is under it first).
  void PointerDownOn(int pointerId, const Vector2& screenPoint, GameObject* hit);
  struct PointerState {
    PointerEventData data;
    GameObject* scripted = nullptr;  // the element a script pressed with this pointer
  };
  void CancelLostPresses();
  void Cancel(PointerState& p);
  // `laidOut`: the caller has just run Layout() and changed nothing since.
  void CollectHits(const Vector2& p, std::vector<GameObject*>& out, bool firstOnly, bool laidOut = false);
  // The elements a hit test under a draw root asks, topmost first, with their rectangles:
  // what the tree's make-up and sizes give, so kept until its structure stamp moves on (or
  // the screen, the scale, or a nested canvas's sorting switch changes). Placements, a
  // graphic's raycastTarget and the canvas groups are read at each test.
  struct HitEntry {
    GameObject* object;
    const RectTransform* rect;
    Rect own;
    uint32_t firstGraphic, graphicCount;  // in HitList::graphics
    bool operator==(const HitEntry&) const = default;
  };
  // Where on screen an element can be hit at most, kept while it stays where it is: most
  // elements a hit test meets are nowhere near the point, and this says so without working
  // the point into the element's own space. Only for elements turned within the screen's
  // plane (the box is then their outline's, with a margin for rounding); others are always
  // asked in full.
  struct HitBox {
    uint64_t placeStamp = 0;
    bool known = false, usable = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool MayContain(const HitEntry& e, const Vector2& p) {
      if (!known || e.rect->transform().worldChangeStamp() != placeStamp) Measure(e);
      return !usable || (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1);
    }
    void Measure(const HitEntry& e);
  };
  struct HitList {
    bool built = false;
    uint64_t serial = 0, structureStamp = 0;
    int width = 0, height = 0;
    float scale = 0;
    std::vector<HitEntry> entries;
    std::vector<const Graphic*> graphics;
    // The nested canvases met, and whether each then cut its branch off (drawn on its own).
    std::vector<std::pair<const Canvas*, bool>> nested;
    std::vector<HitBox> boxes;  // by entry
    bool SameElements(const HitList& o) const {
      return entries == o.entries && graphics == o.graphics && nested == o.nested;
    }
  };
  HitList& HitListOf(Canvas& drawRoot);
  static void BuildHitList(Canvas& drawRoot, HitList& out);
  std::unordered_map<const Canvas*, HitList> hitLists_;
  static void Deliver(GameObject& target, void (Component::*hook)(const PointerEventData&), const PointerEventData& d);
  static std::string WhyNoInput(const GameObject& o);

  std::vector<Canvas*> canvases_;
  std::vector<TextMesh*> textMeshes_;
  // Each hook with its component, cast once when it registers (the pass runs several times a
  // frame).
  struct Hook {
    Component* component;
    LayoutHook* hook;
  };
  std::unordered_map<const GameObject*, std::vector<Hook>> layoutHooks_;
  // Scratch for Layout, kept between passes; a pass started from inside one uses its own.
  struct Pending {
    Transform* t;
    Rect parentRect;
  };
  std::vector<Pending> layoutStack_;
  std::vector<Canvas*> layoutRoots_;
  bool layingOut_ = false;
  void LayOutTree(Canvas& c, std::vector<Pending>& stack);
  struct LaidOut;
  // Places again the elements that moved since `was` (their rectangles synced as a whole pass
  // syncs them); false, having placed some or none, when a layout hook reads a move.
  bool LayOutMovedBranches(Canvas& c, const LaidOut& was, std::vector<Pending>& stack);
  // Whether a layout hook reads the placement of `moved`: one on it or below it (they read
  // their own and their parent's), or one on its parent that reads its children's.
  bool HookReadsPlacementOf(const Transform& moved) const;
  mutable std::vector<const Transform*> hookSearch_;  // scratch for HookReadsPlacementOf
  // What a pass reads from outside the trees.
  struct Surroundings {
    int width = -1, height = -1;
    Rect safe;
    std::vector<Rect> reserved;
    uint64_t hookSettings = 0;
    uint64_t hookRegistrations = 0;
    bool operator==(const Surroundings& o) const {
      return width == o.width && height == o.height && safe == o.safe && reserved == o.reserved &&
             hookSettings == o.hookSettings && hookRegistrations == o.hookRegistrations;
    }
  };
  Surroundings surroundings_;
  Surroundings surroundingsScratch_;  // the pass's look round, room kept between passes
  std::vector<Canvas*> hitCanvases_;  // scratch for CollectHits
  // Each root canvas's tree as its last pass left it.
  struct LaidOut {
    uint64_t serial = 0;          // the canvas object's, so one made at a freed address is not taken for it
    uint64_t treeStamp = 0;       // the root's subtree stamp after the pass
    uint64_t structureStamp = 0;  // the root's subtree structure stamp after the pass
    uint64_t placeStamp = 0;      // the root's world placement stamp (what holds the canvas)
    uint64_t latestMove = 0;      // Transform::latestChangeStamp() after the pass
    float scale = 0;
  };
  std::unordered_map<const Canvas*, LaidOut> laidOut_;
  uint64_t hookRegistrations_ = 0;
  int64_t skippedLayouts_ = 0;
  int64_t branchLayouts_ = 0;
  int64_t missedLayoutChanges_ = 0;
  int64_t missedHitListChanges_ = 0;
  std::map<int, PointerState> pointers_;
  InputSystem* input_ = nullptr;
};

}  // namespace engine

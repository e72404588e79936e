/*
 * Lays out the canvas trees, finds what lies under a point, and turns pointer events into calls on
 * components. Layout and the hit lists both keep change stamps for each canvas, so an unchanged
 * tree is not worked out again. A press goes from the topmost hit to the nearest object that
 * handles input, and its state stays in pointers_ until the pointer goes up or is cancelled.
 * Scripted presses join the same path at PointerDownOn and PointerUp. Handlers may change the
 * scene or press again, so state is copied or cleared before they are called.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_hook.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"

namespace engine {

namespace {

// Whether a component only draws or lays out. Asked for every component above every press
// and release: worked out once per class.
// Keyed by the class's type_info record: a handful of classes, looked through in a row (a
// class met under two records is only worked out twice).
bool IsPassive(const Component& c) {
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* type = &typeid(c);
  for (const auto& [t, passive] : known)
    if (t == type) return passive;
  // The casts also match subclasses, so a class derived from Graphic counts as passive whatever
  // hooks it overrides.
  const bool passive = dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const Graphic*>(&c) ||
                       dynamic_cast<const Canvas*>(&c) || dynamic_cast<const CanvasGroup*>(&c) ||
                       dynamic_cast<const CanvasScaler*>(&c);
  known.emplace_back(type, passive);
  return passive;
}

// Root canvases by sort order, keeping the list's order among equals (a stable sort that
// needs no room of its own: the lists hold a few canvases and are sorted several times a frame).
void SortBySortingOrder(std::vector<Canvas*>& list) {
  for (size_t i = 1; i < list.size(); ++i) {
    Canvas* c = list[i];
    size_t j = i;
    // The strict comparison never moves a canvas past one of equal order, which keeps ties in list
    // order.
    for (; j > 0 && c->sortingOrder < list[j - 1]->sortingOrder; --j) list[j] = list[j - 1];
    list[j] = c;
  }
}

// A canvas that draws on its own: a root, or a nested one that overrides the sort order.
bool IsDrawRoot(const Canvas& c) { return c.isRootCanvas() || c.overrideSorting; }

std::string PathOf(const GameObject& o) { return World::current().PathOf(o); }

// A name or path in quotes, built by appending (GCC 12 warns falsely when a one-character
// literal is added to a temporary string).
std::string Q(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('\'');
  out.append(s);
  out.push_back('\'');
  return out;
}
std::string Q(const GameObject& o) { return Q(PathOf(o)); }

}  // namespace

EventSystem::EventSystem() {
  // Kept so that the destructor can tell whether the World's input system is still the one it
  // registered with.
  input_ = &InputSystem::Instance();
  input_->AddPointerListener(this);
}

EventSystem::~EventSystem() {
  // The World removes services newest first, so the InputSystem made before this one is
  // still there.
  if (World::exists())
    if (auto* in = World::current().FindService<InputSystem>(); in == input_ && in) in->RemovePointerListener(this);
}

EventSystem& EventSystem::Instance() { return World::current().GetService<EventSystem>(); }

// Adding a canvas twice changes nothing. One that is disabled and enabled again goes to the end of
// the list, and so on top of the others with its sort order.
void EventSystem::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void EventSystem::Remove(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
  // The records are keyed by address. Dropping them here keeps a later canvas at the same address
  // from inheriting them, and gives this one a whole pass when it comes back.
  laidOut_.erase(c);
  hitLists_.erase(c);
}
void EventSystem::Add(TextMesh* t) {
  if (std::find(textMeshes_.begin(), textMeshes_.end(), t) == textMeshes_.end()) textMeshes_.push_back(t);
}
void RegisterLayoutHook(Component& c) { EventSystem::Instance().AddLayoutHook(&c); }
void UnregisterLayoutHook(Component& c) {
  if (auto* es = World::current().FindService<EventSystem>()) es->RemoveLayoutHook(&c);
}

// The cast to LayoutHook is done once here and its result is used unchecked in every pass, so the
// component must implement LayoutHook.
void EventSystem::AddLayoutHook(Component* c) {
  auto& list = layoutHooks_[&c->gameObject()];
  if (std::find_if(list.begin(), list.end(), [c](const Hook& h) { return h.component == c; }) == list.end())
    list.push_back({c, dynamic_cast<LayoutHook*>(c)});
  // Part of the surroundings that Layout compares, so any registration makes the next pass lay out
  // every root in full.
  ++hookRegistrations_;
}
void EventSystem::RemoveLayoutHook(Component* c) {
  auto it = layoutHooks_.find(&c->gameObject());
  if (it == layoutHooks_.end()) return;
  std::erase_if(it->second, [c](const Hook& h) { return h.component == c; });
  // An entry must never stay behind empty: HookReadsPlacementOf takes the mere presence of an
  // object's entry to mean that it has a hook.
  if (it->second.empty()) layoutHooks_.erase(it);
  ++hookRegistrations_;
}
void EventSystem::Remove(TextMesh* t) {
  textMeshes_.erase(std::remove(textMeshes_.begin(), textMeshes_.end(), t), textMeshes_.end());
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  CanvasesInDrawOrder(out);
  return out;
}

// Fills the caller's vector, so that callers who keep one between frames reuse its storage.
void EventSystem::CanvasesInDrawOrder(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && IsDrawRoot(*c)) out.push_back(c);
  SortBySortingOrder(out);
}

void EventSystem::Layout() {
  // One walk down each tree, handing every rectangle its parent's rect: asking each one for
  // its parent's rect instead would work the whole chain above it out again, every time.
  std::vector<Pending> ownStack;
  std::vector<Canvas*> ownRoots;
  // A hook may call Layout again while the outer pass is still walking the member vectors, so a
  // nested pass works on local ones.
  const bool nested = layingOut_;
  std::vector<Pending>& stack = nested ? ownStack : layoutStack_;
  std::vector<Canvas*>& roots = nested ? ownRoots : layoutRoots_;
  layingOut_ = true;
  CanvasesInDrawOrder(roots);

  // Gathers what a layout depends on outside the trees themselves: screen size, safe area,
  // reserved covers and hook settings. If any of it differs from the last pass, no root may be
  // skipped.
  Surroundings ownNow;
  Surroundings& now = nested ? ownNow : surroundingsScratch_;
  now.width = ScreenSize::width();
  now.height = ScreenSize::height();
  now.safe = SafeAreaRect(now.width, now.height);
  ScreenCover::Instance().Reserved(now.reserved);
  now.hookSettings = layoutHooks_.size();
  // Folds all the hooks' settings into one number, so that a single comparison stands for
  // comparing them one by one.
  for (const auto& [object, hooks] : layoutHooks_)
    for (const Hook& h : hooks) now.hookSettings = now.hookSettings * 1099511628211ull ^ h.hook->SettingsKey();
  now.hookRegistrations = hookRegistrations_;
  const bool sameSurroundings = now == surroundings_;
  // Swapping instead of copying hands the old record's storage to the scratch object. From here
  // on, now holds the previous surroundings.
  if (!sameSurroundings) std::swap(surroundings_, now);

  for (Canvas* c : roots) {
    if (!c->isRootCanvas()) continue;
    Transform& root = c->transform();
    // The subtree stamps read below can only be relied on once the root has its changes reported
    // up to it.
    if (!root.reportsChanges()) root.ReportChangesUp();
    const float scale = c->scaleFactor();
    const uint64_t serial = c->gameObject().serial();
    // Copied: a hook's nested pass may rehash the records.
    auto record = laidOut_.find(c);
    const bool known = record != laidOut_.end();
    const LaidOut was = known ? record->second : LaidOut{};
    // The serial guards against a record left by a different object. The place stamp and scale
    // catch a root that was itself moved or rescaled.
    const bool sameAround = sameSurroundings && known && was.serial == serial &&
                            was.placeStamp == root.worldChangeStamp() && was.scale == scale;
    const bool standsStill = sameAround && was.treeStamp == root.subtreeChangeStamp();
    // Something in the tree changed but its structure did not, so visiting the changed branches
    // may be enough. If neither this nor standsStill holds, the whole tree is laid out.
    const bool onlyMoved = sameAround && !standsStill && was.structureStamp == root.subtreeStructureStamp();
    bool spared = false;  // what a whole pass would do is done
    if (standsStill) {
      ++skippedLayouts_;
      spared = true;
    } else if (onlyMoved && LayOutMovedBranches(*c, was, stack)) {
      ++branchLayouts_;
      spared = true;
    }
    // With checkSkippedLayouts on, the whole pass runs even where it was spared; if it moves the
    // tree's stamp, the shortcut had missed something, which is counted and logged.
    if (!spared || checkSkippedLayouts) {
      const uint64_t stampBefore = root.subtreeChangeStamp();
      LayOutTree(*c, stack);
      if (spared && root.subtreeChangeStamp() != stampBefore) {
        ++missedLayoutChanges_;
        Debug::LogError("layout: the tree of " + Q(c->gameObject()) + " changed in a pass it would have skipped");
      }
    }
    // Stamps are read after the pass, so the changes the pass itself made count as seen. Taken
    // earlier, they would make the tree look changed again next time.
    laidOut_[c] = {serial,     root.subtreeChangeStamp(),       root.subtreeStructureStamp(),
                   root.worldChangeStamp(), Transform::latestChangeStamp(), scale};
  }
  // Only the outermost pass clears the flag; a nested one leaves it set for the pass around it.
  layingOut_ = nested;
}

// Tells whether moving this object could alter what a hook computes: a hook on the parent that
// reads child placements, or any hook on the object or below it. The branch pass runs no hooks, so
// it must give up in these cases.
bool EventSystem::HookReadsPlacementOf(const Transform& moved) const {
  if (layoutHooks_.empty()) return false;
  if (const Transform* parent = moved.parent())
    if (auto h = layoutHooks_.find(&parent->gameObject()); h != layoutHooks_.end())
      for (const Hook& hook : h->second)
        if (hook.hook->ReadsChildPlacements()) return true;
  if (layoutHooks_.count(&moved.gameObject())) return true;
  if (moved.children().empty()) return false;  // most moves are of leaves (a needle, a streak)
  // A member used as the stack of a depth-first search, so that its storage is kept between calls.
  std::vector<const Transform*>& below = hookSearch_;
  below.assign(moved.children().begin(), moved.children().end());
  while (!below.empty()) {
    const Transform* t = below.back();
    below.pop_back();
    if (layoutHooks_.count(&t->gameObject())) return true;
    below.insert(below.end(), t->children().begin(), t->children().end());
  }
  return false;
}

// Follows only the branches whose stamps moved since the last pass. Returns false as soon as a
// hook may be affected; Layout then runs the whole pass, which also covers the branches already
// done here.
bool EventSystem::LayOutMovedBranches(Canvas& c, const LaidOut& was, std::vector<Pending>& stack) {
  Transform& root = c.transform();
  const RectTransform* rootRect = root.gameObject().GetComponent<RectTransform>();
  stack.clear();
  auto pushChangedKids = [&](Transform& t, const Rect& own) {
    // If the last pass ended at stamp 40, a child whose subtree stands at 38 is left out and one
    // at 45 is visited.
    for (Transform* kid : t.children())
      if (kid->subtreeChangeStamp() > was.treeStamp) stack.push_back({kid, own});
  };
  pushChangedKids(root, rootRect ? rootRect->rect() : Rect{});
  while (!stack.empty()) {
    Pending at = stack.back();
    stack.pop_back();
    GameObject& o = at.t->gameObject();
    if (!o.activeInHierarchy()) continue;
    RectTransform* rt = o.GetComponent<RectTransform>();
    Rect own;
    // Separates an object that changed itself, which must be synced, from one that is only on the
    // way to a change further down and merely has to supply its rect.
    if (at.t->changeStamp() > was.latestMove) {
      if (HookReadsPlacementOf(*at.t)) return false;
      if (rt) own = rt->SyncWithin(at.parentRect);
    } else if (rt) {
      own = rt->RectWithin(at.parentRect);
    }
    // An object without a RectTransform hands an empty rect to its children.
    pushChangedKids(*at.t, own);
  }
  return true;
}

void EventSystem::LayOutTree(Canvas& c, std::vector<Pending>& stack) {
  // The root has no parent rect to be placed in. It is fitted to the screen first, and the walk
  // then takes its rect as it stands.
  c.FitToScreen();
  Transform& root = c.transform();
  stack.clear();
  stack.push_back({&root, {}});
  while (!stack.empty()) {
    Pending at = stack.back();
    stack.pop_back();
    GameObject& o = at.t->gameObject();
    if (!o.activeInHierarchy()) continue;
    Rect own;
    if (auto* rt = o.GetComponent<RectTransform>()) {
      const std::vector<Hook>* hooks = nullptr;
      if (!layoutHooks_.empty())
        if (auto h = layoutHooks_.find(&o); h != layoutHooks_.end()) hooks = &h->second;
      if (at.t == &root) {
        own = rt->rect();
      } else {
        if (hooks)
          for (const Hook& h : *hooks) h.hook->FitSelf(*rt, at.parentRect);
        // Must follow FitSelf, which may alter the rectangle that is synced here.
        own = rt->SyncWithin(at.parentRect);
      }
      // Children are arranged once the parent's own rect is known and before any child is taken
      // off the stack, so they are synced with what the hook gave them.
      if (hooks)
        for (const Hook& h : *hooks) h.hook->ArrangeChildren(*rt, own);
    }
    const auto& kids = at.t->children();
    // Pushed last to first, so that the first child comes off the stack first and siblings are
    // laid out in order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, own});
  }
}

namespace {

// The canvases on an object and above it, kept by object while no look-up could find
// others (a component added or destroyed, an object moved or destroyed): held pointers ask
// every frame. Whether each is enabled is read at every ask.
const std::vector<const Canvas*>& CanvasesOnAndAbove(const GameObject& o) {
  // The returned reference points into this map and holds only until the look-up stamp moves and
  // the map is cleared, so callers must use it at once and not store it.
  static uint64_t keptAt = 0;
  static std::unordered_map<const GameObject*, std::vector<const Canvas*>> kept;
  if (keptAt != GameObject::lookupStamp()) {
    kept.clear();
    keptAt = GameObject::lookupStamp();
  }
  // An object under no canvas keeps an empty list too, which saves climbing its ancestors again at
  // the next ask.
  auto [at, fresh] = kept.try_emplace(&o);
  if (fresh)
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!g.GetComponent<Canvas>()) continue;
      for (const auto& c : g.components())
        if (!c->destroyed())
          if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) at->second.push_back(canvas);
    }
  return at->second;
}

}  // namespace

// Asked for every press, release, held pointer and hit candidate: the same tests as
// WhyNoInput, without building its words.
bool EventSystem::TakesInput(const GameObject& o) {
  if (o.destroyed() || !o.activeInHierarchy()) return false;
  const std::vector<const Canvas*>& canvases = CanvasesOnAndAbove(o);
  // An object needs at least one canvas on or above it, and a single disabled one among them is
  // enough to shut out input.
  if (canvases.empty()) return false;
  for (const Canvas* canvas : canvases)
    if (!canvas->enabled()) return false;
  const GroupState g = GroupStateOf(o);
  return g.interactable && g.blocksRaycasts && g.alpha > 0;
}

// Gives the reason for the first test that fails, or an empty string if the object takes input. A
// condition added here or in TakesInput has to be added to the other as well.
std::string EventSystem::WhyNoInput(const GameObject& o) {
  if (o.destroyed()) return Q(o.name()) + " has been destroyed";
  if (!o.activeInHierarchy()) return Q(o) + " is inactive";
  bool inCanvas = false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
      inCanvas = true;
      if (!c->enabled()) return "the canvas " + Q(c->gameObject()) + " above " + Q(o) + " is disabled";
    }
  if (!inCanvas) return Q(o) + " is not under a canvas";
  GroupState g = GroupStateOf(o);
  if (!g.interactable) return "a canvas group above " + Q(o) + " is not interactable";
  if (!g.blocksRaycasts) return "a canvas group above " + Q(o) + " does not block raycasts";
  if (g.alpha <= 0) return "a canvas group above " + Q(o) + " has alpha 0";
  return {};
}


// Climbs to the nearest object with a component that is not passive: for a label inside a button,
// the button's object. A disabled component still makes its object the handler, but Deliver then
// skips it.
GameObject* EventSystem::HandlerFor(GameObject& element) {
  for (Transform* t = &element.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (const auto& c : o.components())
      if (!c->destroyed() && !IsPassive(*c)) return &o;
  }
  return nullptr;
}

void EventSystem::BuildHitList(Canvas& drawRoot, HitList& out) {
  out.entries.clear();
  out.graphics.clear();
  out.nested.clear();
  // Reverse draw order: children after their parent, later siblings after earlier ones.
  // Each rectangle's rect comes down from its parent's, as in a layout pass.
  struct Walker {
    Canvas& root;
    HitList& out;
    void Visit(Transform& t, const RectTransform* rt, const Rect& own) {
      GameObject& o = t.gameObject();
      if (!o.activeInHierarchy()) return;
      if (&t != &root.transform())
        if (auto* c = o.GetComponent<Canvas>()) {
          // Such a canvas has a hit list of its own, so its branch is left out here. The answer is
          // noted for each nested canvas so that HitListOf can notice when it flips.
          const bool cutOff = c->overrideSorting && c->isActiveAndEnabled();
          out.nested.emplace_back(c, cutOff);
          if (cutOff) return;
        }
      const auto& kids = t.children();
      // Children are visited last to first and an object is entered after them, so a parent P with
      // children A and B yields B, A, P, the frontmost first.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (!(*it)->gameObject().activeInHierarchy()) continue;
        const RectTransform* kid = (*it)->gameObject().GetComponent<RectTransform>();
        Visit(**it, kid, kid ? kid->RectWithin(own) : Rect{});
      }
      if (!rt || !o.GetComponent<Graphic>()) return;  // nothing here to hit
      // An entry refers to a run in the shared graphics list: with 5 graphics already there, an
      // object with 2 gets first 5 and count 2. Raycast flags are not looked at here, since
      // CollectHits reads them at each query.
      HitEntry e{&o, rt, own, static_cast<uint32_t>(out.graphics.size()), 0};
      for (const auto& c : o.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && !c->destroyed()) out.graphics.push_back(g);
      e.graphicCount = static_cast<uint32_t>(out.graphics.size()) - e.firstGraphic;
      out.entries.push_back(e);
    }
  } walker{drawRoot, out};
  const RectTransform* rootRect = drawRoot.gameObject().GetComponent<RectTransform>();
  walker.Visit(drawRoot.transform(), rootRect, rootRect ? rootRect->rect() : Rect{});
}

// Returns the kept list while the canvas, its structure, the screen size and the scale are the
// same, and builds a new one otherwise.
EventSystem::HitList& EventSystem::HitListOf(Canvas& drawRoot) {
  HitList& list = hitLists_[&drawRoot];
  const Transform& t = drawRoot.transform();
  const int width = ScreenSize::width(), height = ScreenSize::height();
  const float scale = drawRoot.scaleFactor();
  bool same = list.built && t.reportsChanges() && list.serial == drawRoot.gameObject().serial() &&
              list.structureStamp == t.subtreeStructureStamp() && list.width == width && list.height == height &&
              list.scale == scale;
  // The flags of nested canvases decide which branches belong to this list, so they are compared
  // directly with those noted at building.
  for (size_t i = 0; same && i < list.nested.size(); ++i) {
    const Canvas& c = *list.nested[i].first;
    same = list.nested[i].second == (c.overrideSorting && c.isActiveAndEnabled());
  }
  if (same && !checkSkippedLayouts) return list;
  HitList fresh;
  BuildHitList(drawRoot, fresh);
  // Reached with same still true only when checking is on: the kept list is compared with a new
  // one to detect changes the stamps did not show.
  if (same && !fresh.SameElements(list)) {
    ++missedHitListChanges_;
    Debug::LogError("hit test: the elements under " + Q(drawRoot.gameObject()) + " changed while their stamps stood still");
  }
  fresh.built = true;
  fresh.serial = drawRoot.gameObject().serial();
  fresh.structureStamp = t.subtreeStructureStamp();
  fresh.width = width;
  fresh.height = height;
  fresh.scale = scale;
  // The boxes run parallel to the entries and start out unmeasured, so no measurement of an
  // earlier list is applied to a new element.
  fresh.boxes.resize(fresh.entries.size());
  list = std::move(fresh);
  return list;
}

// Works out an upright box around the element on the screen, so that most points can be ruled out
// without the full test.
void EventSystem::HitBox::Measure(const HitEntry& e) {
  const Transform& t = e.rect->transform();
  known = true;
  placeStamp = t.worldChangeStamp();
  const Quaternion q = t.rotation();
  // Only a rotation about z keeps the rectangle flat in the screen plane. Anything else marks the
  // box as unusable.
  usable = q.x == 0.0f && q.y == 0.0f;
  if (usable) {
    Vector3 c[4];
    const Rect& r = e.own;
    // All four corners are needed, because under rotation any of them may be the outermost.
    c[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    c[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    c[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    c[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
    x0 = x1 = c[0].x;
    y0 = y1 = c[0].y;
    float far = 0;
    for (const Vector3& v : c) {
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y);
      y1 = std::max(y1, v.y);
      far = std::max({far, std::fabs(v.x), std::fabs(v.y)});
    }
    // The full test works the point back the other way: allow for both roundings, many
    // times over.
    const float margin = 1e-3f + far * 1e-4f;
    // With a farthest coordinate of 1920 the margin is 0.001 + 0.192, so the box grows by about
    // 0.19 on each side.
    x0 -= margin;
    y0 -= margin;
    x1 += margin;
    y1 += margin;
    // Infinite or undefined coordinates would make the comparisons meaningless, so such a box is
    // not used.
    usable = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
  }
}

// Appends hits from front to back. Pass laidOut only if Layout has just run, because the rects in
// the hit lists must match the current tree.
void EventSystem::CollectHits(const Vector2& p, std::vector<GameObject*>& out, bool firstOnly, bool laidOut) {
  if (!laidOut) Layout();
  // Nothing below calls out of the event system, so the kept list is not asked for twice at once.
  std::vector<Canvas*>& canvases = hitCanvases_;
  CanvasesInDrawOrder(canvases);
  // Draw order is ascending, so going backwards asks the topmost canvas first.
  for (auto ci = canvases.rbegin(); ci != canvases.rend(); ++ci) {
    HitList& list = HitListOf(**ci);
    for (size_t k = 0; k < list.entries.size(); ++k) {
      const HitEntry& e = list.entries[k];
      // Most elements are no raycast target (labels, dials) or not under the point: those are
      // asked first.
      bool target = false;
      for (uint32_t i = 0; i < e.graphicCount && !target; ++i) {
        const Graphic& g = *list.graphics[e.firstGraphic + i];
        target = g.raycastTarget && g.isActiveAndEnabled();
      }
      // The cheap box comes before the exact test, and TakesInput comes last because it climbs the
      // ancestors for its groups.
      if (!target || !list.boxes[k].MayContain(e, p) || !e.rect->ContainsScreenPoint(p, e.own) || !TakesInput(*e.object))
        continue;
      out.push_back(e.object);
      if (firstOnly) return;
    }
  }
}

GameObject* EventSystem::RaycastTopmost(const Vector2& p) {
  std::vector<GameObject*> hits;
  CollectHits(p, hits, true);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& p) {
  std::vector<GameObject*> hits;
  CollectHits(p, hits, false);
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  // The mouse's negative ids are answered from the current mouse position even with no button
  // down. Other pointers are known only while they are in pointers_.
  if (pointerId < 0 && pointerId >= kMouseMiddlePointer) return RaycastTopmost(input_->mousePosition()) != nullptr;
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && RaycastTopmost(it->second.data.position) != nullptr;
}

// Null can mean that the pointer is not down, that it went down on nothing that handles input, or
// that its press was cancelled.
GameObject* EventSystem::pressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.data.pointerPress;
}

// The result points into pointers_, so it must not be kept after the pointer goes up or is
// cancelled.
const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Deliver(GameObject& target, void (Component::*hook)(const PointerEventData&), const PointerEventData& d) {
  // The list is copied because a hook may add or remove components. Whether each is active is
  // asked just before its call, so one switched off by an earlier hook is passed over.
  std::vector<Component*> comps;
  for (const auto& c : target.components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->isActiveAndEnabled()) (c->*hook)(d);
}

void EventSystem::Cancel(PointerState& p) {
  GameObject* o = p.data.pointerPress;
  // Cleared before the call, so that a hook that leads back here cannot cause a second
  // OnPointerUp. The receiver sees an up without a pressed object and without a click to follow.
  p.data.pointerPress = nullptr;
  p.data.eligibleForClick = false;
  if (o && !o->destroyed() && o->activeInHierarchy()) Deliver(*o, &Component::OnPointerUp, p.data);
}

// A cancelled pointer stays in pointers_ with no pressed object, and its later moves and up then
// reach nobody.
void EventSystem::CancelLostPresses() {
  for (auto& [id, p] : pointers_) {
    GameObject* o = p.data.pointerPress;
    if (o && (o->destroyed() || !TakesInput(*o))) Cancel(p);
  }
}

void EventSystem::PointerDown(int id, const Vector2& pos) {
  auto existing = pointers_.find(id);
  if (existing != pointers_.end()) {  // a second down without an up: the first press ends here
    Cancel(existing->second);
    pointers_.erase(existing);
  }
  // A touch on a banner or under a full-screen ad belongs to the platform, not to the game.
  const bool covered = ScreenCover::At(ScreenCover::Instance().Boxes(), pos) != nullptr;
  // A covered pointer is still recorded, with no target, so that its later events find their
  // state.
  PointerDownOn(id, pos, covered ? nullptr : RaycastTopmost(pos));
}

void EventSystem::PointerDownOn(int id, const Vector2& pos, GameObject* hit) {
  PointerState& st = pointers_[id];
  st.data = PointerEventData{};
  st.data.pointerId = id;
  st.data.position = st.data.pressPosition = pos;
  st.data.pointerCurrentRaycast = hit;
  // The press belongs to the handler and not to the element hit, so a press on a button's label is
  // the button's press.
  st.data.pointerPress = hit ? HandlerFor(*hit) : nullptr;
  st.data.eligibleForClick = st.data.pointerPress != nullptr;
  st.data.clickCount = 0;
  if (st.data.pointerPress) {
    // Passed on as a copy, because the hook may lift or cancel this very pointer and so remove its
    // entry.
    PointerEventData d = st.data;
    Deliver(*d.pointerPress, &Component::OnPointerDown, d);
  }
}

void EventSystem::PointerMove(int id, const Vector2& pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState& st = it->second;
  // Measured from the last position, so it has to be taken before the position is overwritten.
  st.data.delta = pos - st.data.position;
  st.data.position = pos;
  // Any movement at all counts as dragging; there is no threshold, and the flag stays set until
  // the pointer's next down.
  if (!(st.data.delta == Vector2{})) st.data.dragging = true;
  GameObject* o = st.data.pointerPress;
  if (!o) return;
  if (o->destroyed() || !TakesInput(*o)) {
    Cancel(st);
    return;
  }
  PointerEventData d = st.data;
  std::vector<Component*> comps;
  for (const auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (auto* drag = dynamic_cast<PointerDragHandler*>(c); drag && c->isActiveAndEnabled()) drag->OnDrag(d);
}

void EventSystem::PointerUp(int id, const Vector2& pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // The state is taken out of the map before any hook runs, so a hook can press again with the
  // same id without finding the old press.
  PointerState st = it->second;
  pointers_.erase(it);
  st.data.delta = pos - st.data.position;
  st.data.position = pos;
  GameObject* press = st.data.pointerPress;
  if (!press) return;
  if (press->destroyed() || !TakesInput(*press)) {
    Cancel(st);
    return;
  }
  // The hit is found before OnPointerUp is delivered, so a click is judged by what lay under the
  // pointer at release, not by what the hook leaves there.
  GameObject* hit = RaycastTopmost(pos);
  st.data.pointerCurrentRaycast = hit;
  PointerEventData d = st.data;
  Deliver(*press, &Component::OnPointerUp, d);
  // The up handlers may have hidden or destroyed it: then there is nothing left to click.
  if (st.data.eligibleForClick && hit && HandlerFor(*hit) == press && !press->destroyed() && TakesInput(*press)) {
    // Handlers were compared, not elements: pressing a button's label and releasing on its icon is
    // still a click. The count is 1 only in the click event; the up event carried 0.
    d.clickCount = 1;
    Deliver(*press, &Component::OnPointerClick, d);
  }
}

void EventSystem::PointerCancel(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Removed first, as in PointerUp, so that a hook run by Cancel finds the pointer already gone.
  PointerState st = it->second;
  pointers_.erase(it);
  Cancel(st);
}

void EventSystem::BeginInputFrame() {
  Layout();
  // Ends presses whose target was hidden or destroyed even if the pointer itself does not move.
  CancelLostPresses();
}

void EventSystem::OnPointerEvent(const PointerEvent& e) {
  switch (e.type) {
    case PointerEvent::Type::Down: PointerDown(e.pointerId, e.position); break;
    case PointerEvent::Type::Move: PointerMove(e.pointerId, e.position); break;
    case PointerEvent::Type::Up: PointerUp(e.pointerId, e.position); break;
    case PointerEvent::Type::Cancel: PointerCancel(e.pointerId); break;
  }
}

void EventSystem::OnSceneUnloading(Scene& s) {
  // These conditions look through the stored pointers, so they must run while the scene's objects
  // still exist.
  std::erase_if(laidOut_, [&s](const auto& entry) { return entry.first->gameObject().scene() == &s; });
  std::erase_if(hitLists_, [&s](const auto& entry) { return entry.first->gameObject().scene() == &s; });
  std::erase_if(layoutHooks_, [&s](const auto& entry) { return entry.first->scene() == &s; });
  for (auto& [id, p] : pointers_) {
    if (p.data.pointerPress && p.data.pointerPress->scene() == &s) {
      // The press is dropped without OnPointerUp, as its object is going away with the scene. The
      // entry stays, so the pointer's later up is simply ignored.
      p.data.pointerPress = nullptr;
      p.data.eligibleForClick = false;
    }
    if (p.data.pointerCurrentRaycast && p.data.pointerCurrentRaycast->scene() == &s) p.data.pointerCurrentRaycast = nullptr;
    if (p.scripted && p.scripted->scene() == &s) p.scripted = nullptr;
  }
}

// Tests whether a press at the element's centre would reach its handler, and gives the first
// obstacle as the reason. The hit and the position are written only on success.
UIActionResult EventSystem::CanPress(GameObject& element, GameObject** hitOut, Vector2* atOut) {
  Layout();
  if (!TakesInput(element)) return {false, WhyNoInput(element)};
  auto* rt = element.GetComponent<RectTransform>();
  if (!rt) return {false, Q(element) + " is not an interface element"};
  GameObject* handler = HandlerFor(element);
  if (!handler) return {false, "nothing on " + Q(element) + " or above it handles pointer events"};
  Vector2 at = rt->screenCenter();
  if (!Rect(0, 0, static_cast<float>(ScreenSize::width()), static_cast<float>(ScreenSize::height())).Contains(at))
    return {false, "the centre of " + Q(element) + " is off the screen"};
  const std::vector<CoverBox> covers = ScreenCover::Instance().Boxes();
  if (const CoverBox* cover = ScreenCover::At(covers, at)) return {false, Q(element) + " is covered by " + cover->name};
  std::vector<GameObject*> hits;
  CollectHits(at, hits, true, true);  // laid out above
  GameObject* hit = hits.empty() ? nullptr : hits.front();
  if (!hit) return {false, "nothing at the centre of " + Q(element) + " takes input (raycast target off?)"};
  // Handlers are compared, so a label lying over the centre of its own button does not count as a
  // cover.
  if (HandlerFor(*hit) != handler) return {false, Q(element) + " is covered by " + Q(*hit)};
  if (hitOut) *hitOut = hit;
  if (atOut) *atOut = at;
  return {true, {}};
}

UIActionResult EventSystem::Press(GameObject& element, int pointerId) {
  GameObject* hit = nullptr;
  Vector2 at;
  if (UIActionResult r = CanPress(element, &hit, &at); !r) return r;
  if (pointerId == kAnyPointer) {
    // Takes the lowest free id from here up: with the first two in use, the third.
    pointerId = kFirstScriptPointer;
    while (pointers_.count(pointerId)) ++pointerId;
  } else if (pointers_.count(pointerId)) {
    return {false, "pointer " + std::to_string(pointerId) + " is already down"};
  }
  PointerDownOn(pointerId, at, hit);  // the pointer is free: nothing to cancel first
  // Keeps the element asked for, so that Release can find this pointer even after a cancel has
  // cleared its pressed object.
  pointers_[pointerId].scripted = &element;
  return {true, {}};
}

UIActionResult EventSystem::Release(GameObject& element) {
  GameObject* handler = HandlerFor(element);
  for (auto& [id, p] : pointers_) {
    // Matches a scripted press on this element or any press held by its handler, so a press by a
    // real pointer can be released this way too.
    if (p.scripted == &element || (handler && p.data.pointerPress == handler)) {
      bool wasCancelled = p.data.pointerPress == nullptr;
      // PointerUp removes the entry that id and p refer to, so everything needed is copied first
      // and the loop is left right after the call.
      int pid = id;
      Vector2 at = p.data.position;
      PointerUp(pid, at);
      // A cancelled press still counts as released, with the text saying that it brought no click.
      if (wasCancelled) return {true, "the press on " + Q(element) + " had been cancelled"};
      return {true, {}};
    }
  }
  return {false, Q(element) + " is not pressed"};
}

// Down, up and click hooks all run before this returns. If the press fails, nothing is left down
// to release.
UIActionResult EventSystem::Click(GameObject& element, int pointerId) {
  UIActionResult r = Press(element, pointerId);
  if (!r) return r;
  return Release(element);
}

}  // namespace engine

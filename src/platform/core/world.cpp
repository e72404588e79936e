/*
 * Runs the life of scenes and their components from one frame loop. Frame advances time, loads a
 * queued scene, then runs starts, fixed steps, input, updates, timed calls, sequences, tweens,
 * animation, late updates and drawing, and finishes with destruction and cleanup. Refresh turns
 * active and enabled flags into Awake, OnEnable and OnDisable calls and queues Start. Hooks may
 * create, destroy or stop things in the middle of a walk, so destroyed components and stopped
 * sequences are first marked, and the compaction steps drop them later.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/class_info.h"
#include "platform/core/log.h"

namespace engine {

namespace {
World* g_current = nullptr;
// The list is built on first use, so a hook can be added during static initialisation whatever
// order the source files initialise in.
std::vector<void (*)()>& NewWorldHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
// With 0.02 s steps this allows 0.4 s of game time to be caught up in one frame.
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = std::make_unique<SimulatedClock>();
  // The destructor puts this one back, so nested Worlds must end in the reverse order of their
  // creation.
  previous_ = g_current;
  g_current = this;
  GameObject::NoteLookupChange();
  Time::Reset();
  // The hooks run with this World already current but active_ and persistent_ still null, so they
  // must not reach for a scene.
  for (auto hook : NewWorldHooks()) hook();
  // Without this reading, the first frame would measure its length from zero.
  lastNow_ = clock_->Now();
  active_ = std::make_unique<Scene>("", -1);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

World::~World() {
  GameObject::NoteLookupChange();
  // Scenes unload while the services exist and this World is still current, because the hooks
  // called on the way may use both.
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  for (auto& r : sequences_)
    if (r->handle) r->handle.destroy();
  sequences_.clear();
  active_.reset();
  persistent_.reset();
  // Services go in reverse order of creation: later ones may use earlier ones.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    // The slot is emptied before the service is freed, so Known cannot hand out a dangling
    // pointer.
    std::replace(bySlot_.begin(), bySlot_.end(), *it, static_cast<Service*>(nullptr));
    for (auto s = services_.begin(); s != services_.end(); ++s)
      if (s->second.get() == *it) { services_.erase(s); break; }
  }
  g_current = previous_;
}

World& World::current() {
  if (!g_current) {
    // Game code running with no engine is a programming error; make one rather than crash.
    static World fallback;
    // Its constructor sets g_current, so the calls that follow take the ordinary path.
    return fallback;
  }
  return *g_current;
}

bool World::exists() { return g_current != nullptr; }

void World::AddNewWorldHook(void (*hook)()) { NewWorldHooks().push_back(hook); }

void World::InstallService(std::type_index type, std::unique_ptr<Service> s) {
  if (auto old = services_.find(type); old != services_.end()) {
    // The one replaced goes: nothing may find it again.
    std::replace(bySlot_.begin(), bySlot_.end(), old->second.get(), static_cast<Service*>(nullptr));
    serviceOrder_.erase(std::remove(serviceOrder_.begin(), serviceOrder_.end(), old->second.get()), serviceOrder_.end());
  }
  serviceOrder_.push_back(s.get());
  // The assignment frees a replaced service, so its raw pointers had to leave bySlot_ and
  // serviceOrder_ first. The new one joins at the end of the order.
  services_[type] = std::move(s);
}

// ---------------------------------------------------------------- scenes

int World::BuildIndexOf(std::string_view name) const {
  // With duplicate names the first entry wins.
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool World::LoadScene(const std::string& name) {
  int idx = BuildIndexOf(name);
  if (idx < 0) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return false;
  }
  // Only the request is kept; Frame carries it out before any hooks of that frame, so the scene is
  // not torn down under the caller. A second request before then replaces the first.
  pendingScene_ = idx;
  return true;
}

bool World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list");
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

void World::UnloadScene(Scene& s) {
  // Services are told first, while the scene's objects are still alive.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnSceneUnloading(s);
  // An OnDestroy may make new objects in the scene going away: they go with it. A scene
  // that keeps doing so is finished off without hooks rather than left pointing at freed memory.
  constexpr int kHookedPasses = 8;
  s.BeginTeardown();
  for (int pass = 0; pass <= kHookedPasses; ++pass) {
    // A copy, because the hooks run by DestroyNow can change the scene's own list. Passes 0 to 7
    // call hooks; pass 8 makes DestroyComponentNow skip OnDisable and OnDestroy.
    std::vector<GameObject*> live = s.objects();
    if (live.empty()) break;
    silentTeardown_ = pass == kHookedPasses;
    if (silentTeardown_)
      Debug::LogError("Scene '" + s.name() + "' kept making objects while unloading; they were destroyed without OnDestroy");
    for (GameObject* o : live) DestroyNow(*o);
  }
  silentTeardown_ = false;
  // The queues hold raw pointers, and the caller may free the scene next; an entry left behind
  // would reach RunDestroys as a dangling pointer.
  DropPendingDestroysIn(s);
  CompactRegistry();
  CompactSequences();
}

void World::DropPendingDestroysIn(const Scene& s) {
  auto inScene = [&s](const GameObject* o) { return o->scene_ == &s; };
  std::erase_if(pendingDestroyObjects_, inScene);
  std::erase_if(pendingDestroyComponents_, [&](const Component* c) { return inScene(c->gameObject_); });
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) { return inScene(d.object); });
}

void World::DoLoad(int buildIndex) {
  UnloadScene(*active_);
  // A loaded scene's fixed steps start with it, whatever part of a step the scene before it
  // left over, and this frame's game time went by before the scene was there: its steps
  // then fall the same way after its Start whether this frame moved game time or an ad held
  // it. A race rides the same steps whichever scenes ran before it.
  fixedAccumulator_ = -static_cast<double>(Time::deltaTime);
  active_ = std::make_unique<Scene>(buildList_[static_cast<size_t>(buildIndex)].name, buildIndex);
  // While building_ is set, OnAttached does not wake components, so an Awake can rely on objects
  // the builder makes later. AwakeScene does the waking afterwards.
  building_ = active_.get();
  buildList_[static_cast<size_t>(buildIndex)].build(*active_);
  building_ = nullptr;
  AwakeScene(*active_);
}

// Works at once, unlike LoadScene, so pointers into the former active scene are dead on return. A
// name that is not in the build list gives the scene index -1.
Scene& World::BuildScene(const std::string& name, const SceneBuilder& builder) {
  UnloadScene(*active_);
  fixedAccumulator_ = 0;  // as a load does
  active_ = std::make_unique<Scene>(name, BuildIndexOf(name));
  building_ = active_.get();
  if (builder) builder(*active_);
  building_ = nullptr;
  AwakeScene(*active_);
  return *active_;
}

void World::AwakeScene(Scene& s) {
  // Objects and fields all exist now; wake them in creation order.
  std::vector<GameObject*> objs = s.objects();
  for (GameObject* o : objs) {
    if (o->destroyed_) continue;
    // Copied because an Awake can add components to this object. Those are refreshed by OnAttached
    // itself, since building_ is null again.
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps)
      if (!c->destroyed_) Refresh(*c);
  }
  // Services hear of the scene after its components have been through Refresh.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnSceneLoaded(s);
}

void World::MakePersistent(GameObject& o) {
  GameObject* root = &o.transform_.root().gameObject();
  if (root != &o) Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects");
  // For a child the whole tree moves, from its root down, despite the warning.
  MoveSubtree(*root, *persistent_);
}

void World::MoveSubtree(GameObject& root, Scene& target) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // An object already in the target is not moved, but its children are still visited because
    // they may live elsewhere.
    if (g->scene_ != &target) subtree.push_back(g);
    for (Transform* c : g->transform_.children_) stack.push_back(&c->gameObject());
  }
  // The stack yields hierarchy order; sorting by serial adds the objects to the target in the
  // order they were made.
  std::sort(subtree.begin(), subtree.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
  for (GameObject* g : subtree)
    if (auto moved = g->scene_->Take(g)) target.Add(std::move(moved));
}

// ---------------------------------------------------------------- lifecycle

void World::OnAttached(Component& c) {
  c.serial_ = NextSerial();
  c.gameObject_->transform_.NoteSubtreeChange();
  registry_.push_back(&c);
  const uint8_t hooks = c.frameHookMask();
  // A class lacking a hook stays out of that list, so the frame walks do not visit it for nothing.
  if (hooks & kHookFixedUpdate) fixedUpdaters_.push_back(&c);
  if (hooks & kHookUpdate) updaters_.push_back(&c);
  if (hooks & kHookLateUpdate) lateUpdaters_.push_back(&c);
  if (!building_) Refresh(c);
}

// Brings the hooks in line with the current flags and does nothing when they already agree, so it
// may be called after any change. Each flag is set before its hook runs; a hook that leads back
// here is therefore not called twice.
void World::Refresh(Component& c) {
  if (c.destroyed_) return;
  GameObject& o = *c.gameObject_;
  if (building_ && o.scene_ == building_) return;  // woken after the whole scene exists
  if (o.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed the component. It may also have changed its enabled or active
    // state, which is why want is worked out after it.
    if (c.destroyed_) return;
  }
  bool want = o.activeInHierarchy_ && c.enabled_ && c.awoken_;
  if (want && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    // startQueued_ prevents a second entry when a component is switched off and on again before
    // its Start has run.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  } else if (!want && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::OnEnabledChanged(Component& c) {
  c.gameObject_->transform_.NoteSubtreeChange();
  Refresh(c);
}

void World::OnActiveChanged(GameObject& o) {
  GameObject::NoteLookupChange();
  o.transform_.NoteSubtreeChange();
  // A root counts as having an active parent, so its own flag decides.
  bool parentActive = !o.transform_.parent_ || o.transform_.parent_->gameObject().activeInHierarchy_;
  RefreshSubtree(o, parentActive);
}

void World::OnParentChanged(GameObject& o) {
  // A child lives in its parent's scene, so it is kept or unloaded with its parent.
  if (Transform* parent = o.transform_.parent_)
    if (Scene* target = parent->gameObject().scene_; target && target != o.scene_) MoveSubtree(o, *target);
  OnActiveChanged(o);
}

void World::RefreshSubtree(GameObject& o, bool parentActive) {
  bool now = parentActive && o.activeSelf_ && !o.destroyed_;
  bool was = o.activeInHierarchy_;
  o.activeInHierarchy_ = now;
  if (was != now) {
    // Switching off the object stops its sequences; disabling just the component goes through
    // Refresh and leaves them running. Timed calls survive both.
    if (!now)
      for (auto& c : o.components_) StopSequences(*c);
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) Refresh(*c);
  }
  // Children are visited even if this object did not change, from a copy because hooks may
  // reparent them. The flag is read afresh in the call since a hook may have switched this object
  // again.
  std::vector<Transform*> kids = o.transform_.children_;
  for (Transform* k : kids) RefreshSubtree(k->gameObject(), o.activeInHierarchy_);
}

void World::QueueDestroy(GameObject& o, float delay) {
  // Due times are in game time: a delay of 0.5 at time 10 falls due at 10.5, and waits longer if
  // game time is held. Zero or less goes to the next RunDestroys.
  if (delay > 0) {
    delayedDestroys_.push_back({Time::time + delay, &o});
    return;
  }
  pendingDestroyObjects_.push_back(&o);
}

void World::QueueDestroy(Component& c) { pendingDestroyComponents_.push_back(&c); }

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    if (!silentTeardown_) c.OnDisable();
  }
  // OnDestroy is meant for components whose Awake ran. OnDisable comes before destroyed_ is set
  // and OnDestroy after it, so the two hooks see different states.
  bool wasAwake = c.awoken_;
  c.destroyed_ = true;  // left in the registry until the next compaction
  GameObject::NoteLookupChange();
  if (c.gameObject_) {
    c.gameObject_->lookups_.clear();
    c.gameObject_->transform_.NoteSubtreeChange();
  }
  compactionDue_ = true;
  // A null op matches all of the component's timed calls. They and its sequences are dropped
  // before OnDestroy runs.
  CancelTimedCalls(c, nullptr);
  StopSequences(c);
  if (wasAwake && !silentTeardown_) c.OnDestroy();
}

void World::DestroyNow(GameObject& o) {
  if (o.destroyed_) return;
  // Children first out of the hierarchy walk, then this object.
  std::vector<Transform*> kids = o.transform_.children_;
  for (Transform* k : kids) DestroyNow(k->gameObject());
  // Set before the component hooks run, so a hook that destroys this object again returns at the
  // first test. That test also absorbs duplicate queue entries.
  o.destroyed_ = true;
  GameObject::NoteLookupChange();
  for (auto& c : o.components_) DestroyComponentNow(*c);
  o.activeInHierarchy_ = false;
  if (o.transform_.parent_) {
    o.transform_.NoteSubtreeChange();
    auto& sib = o.transform_.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o.transform_), sib.end());
    o.transform_.parent_ = nullptr;
    o.transform_.Changed();
  }
  if (o.scene_) o.scene_->Unindex(&o);
}

void World::RunDestroys() {
  // A hook may queue more destruction, which the next round handles. After eight rounds the rest
  // stays queued for a later call.
  for (size_t guard = 0; guard < 8 && (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()); ++guard) {
    // The queue is emptied before the hooks run, so what they add lands in a fresh list and does
    // not disturb this walk.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Component* c : comps) DestroyComponentNow(*c);
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (GameObject* o : objs) DestroyNow(*o);
  }
}

void World::CompactRegistry() {
  if (!compactionDue_) return;
  compactionDue_ = false;
  auto gone = [](const Component* c) { return c->destroyed_; };
  // erase_if keeps the order of what remains, so the update lists stay in creation order.
  std::erase_if(registry_, gone);
  std::erase_if(fixedUpdaters_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
}

void World::SetApplicationPaused(bool paused) {
  appPaused_ = paused;
  // A copy, because a hook may attach components and grow registry_.
  std::vector<Component*> snapshot = registry_;
  for (Component* c : snapshot)
    if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
  while (!pendingStart_.empty()) {
    // Components enabled by a Start collect in the emptied queue and get their own Start on the
    // next turn of this loop, in the same call.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch) {
      if (c->destroyed_) continue;
      // Cleared before the active test, so that Refresh can queue a component again if it was
      // switched off while waiting.
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
      c->started_ = true;
      c->Start();
    }
  }
}

template <typename Hook>
void World::ForEachRunningComponent(std::vector<Component*>& list, Hook hook) {
  // Components added during the pass wait for the next one; the size is read again each
  // step because a scene built from inside a hook may shrink the list.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    // A component enabled in this pass has not had its Start yet and is passed over.
    if (c->started_ && c->isActiveAndEnabled()) hook(*c);
  }
}

void World::Frame() {
  double now = clock_->NextFrameTime();
  // A clock that steps backwards gives a frame of length zero, not a negative one.
  double real = std::max(0.0, now - lastNow_);
  lastNow_ = now;
  // A long stall reaches game time and unscaledTime only up to the cap, while realtimeSinceStartup
  // follows the clock in full.
  float capped = static_cast<float>(std::min(real, static_cast<double>(Time::maximumDeltaTime)));
  Time::unscaledDeltaTime = capped;
  Time::deltaTime = gameTimeHolds_ > 0 ? 0.0f : capped * Time::timeScale;
  Time::realtimeSinceStartup = now;
  Time::unscaledTime += capped;
  Time::time += Time::deltaTime;
  ++Time::frameCount;

  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    // Cleared before loading, so a LoadScene made by the new scene's Awake stays queued for the
    // next frame.
    pendingScene_ = -1;
    DoLoad(idx);
  }
  // Components enabled since the last frame start before their first fixed step.
  RunStarts();

  // Fixed steps catch game time up in 0.02 s steps; inside one, deltaTime is the step.
  const float frameDelta = Time::deltaTime;
  // After a load in this frame the sum is zero: with a deltaTime of 0.016, DoLoad left -0.016 and
  // 0.016 is added back, so no fixed step runs yet.
  fixedAccumulator_ += Time::deltaTime;
  int steps = 0;
  // An accumulator of 0.05 gives two steps of 0.02 and carries 0.01 over. The small tolerance
  // keeps rounding from pushing a full step into the next frame.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    ForEachRunningComponent(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnFixedStep();
    Time::deltaTime = frameDelta;
    Time::inFixedTimeStep = false;
    ++steps;
  }
  // At the limit the remaining time is dropped; carried over, it could keep later frames at the
  // limit too.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

  // By index: a service made during a hook (first use) must not invalidate the walk.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnInput();
  // Components enabled by the fixed steps or input get Start before this frame's updates. Those
  // enabled during Update wait for the next frame.
  RunStarts();
  ForEachRunningComponent(updaters_, [](Component& c) { c.Update(); });
  RunTimedCalls();
  ResumeSequences(false);
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnTweens();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnAnimation();
  ForEachRunningComponent(lateUpdaters_, [](Component& c) { c.LateUpdate(); });
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnDraw();
  ResumeSequences(true);

  if (!delayedDestroys_.empty()) {
    // Entries not yet due move to the front and the due ones to the back, ready to be cut off in
    // one piece.
    auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                              [](const DelayedDestroy& d) { return d.due > Time::time; });
    for (auto it = due; it != delayedDestroys_.end(); ++it) pendingDestroyObjects_.push_back(it->object);
    delayedDestroys_.erase(due, delayedDestroys_.end());
  }
  // Runs after drawing, so an object queued for destruction during the hooks above lasts through
  // the rest of the frame.
  RunDestroys();
  CompactRegistry();
  CompactSequences();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnFrameEnd();
}

void World::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void World::RunFor(double seconds) {
  // The small allowance stops rounding in the clock from adding an extra frame. Progress is
  // measured on the clock, not on capped or scaled time.
  double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end) Frame();
}

// ---------------------------------------------------------------- timed calls

void World::AddTimedCall(Component& c, const std::string& op, float delay, float repeat) {
  // The frame number makes a call wait for a later frame, even with a delay of zero. A negative
  // delay counts as zero.
  timers_.push_back({Time::time + std::max(0.0f, delay), repeat, ++timerOrder_, Time::frameCount, &c, op});
}

void World::CancelTimedCalls(const Component& c, const std::string* op) {
  for (auto& t : timers_)
    if (t.target == &c && (!op || t.op == *op)) t.cancelled = true;
  // This may run inside an operation called by RunTimedCalls, which copes because it looks up each
  // entry again by its order number.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimedCall& t) { return t.cancelled; }), timers_.end());
}

bool World::HasTimedCall(const Component& c, const std::string* op) const {
  for (const auto& t : timers_)
    if (!t.cancelled && t.target == &c && (!op || t.op == *op)) return true;
  return false;
}

void World::RunTimedCalls() {
  if (timers_.empty()) return;
  struct Due {
    double due;
    uint64_t order;
  };
  // Holds order numbers instead of iterators, since an operation may add or erase timers and move
  // the entries.
  std::vector<Due> due;
  for (const auto& t : timers_)
    if (!t.cancelled && t.due <= Time::time + 1e-9 && t.frame < Time::frameCount) due.push_back({t.due, t.order});
  if (due.empty()) return;
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // timers_ stays sorted by order: entries are appended with a rising order and erased in place.
  auto byOrder = [](const TimedCall& t, uint64_t order) { return t.order < order; };
  for (const Due& d : due) {
    // Find the live entry: an earlier call may have cancelled or rescheduled it.
    auto it = std::lower_bound(timers_.begin(), timers_.end(), d.order, byOrder);
    if (it == timers_.end() || it->order != d.order || it->cancelled) continue;
    // Target and name are taken out first: the entry may be erased below, and the call itself can
    // reallocate timers_.
    Component* target = it->target;
    std::string op = it->op;
    if (it->repeat > 0) {
      // Counting from the due time keeps the rhythm: due at 1.0 and run at 1.02 with a repeat of
      // 0.5, it is next due at 1.5. A late timer catches up by one call a frame, as the frame
      // number is renewed too.
      it->due += it->repeat;
      it->frame = Time::frameCount;
    } else {
      timers_.erase(it);
    }
    if (!target->destroyed_) target->CallOperation(op);
  }
}

// ---------------------------------------------------------------- sequences

Coroutine World::StartSequence(Component& owner, Sequence s) {
  if (!s.valid()) return {};
  if (owner.destroyed_ || !owner.gameObject_->activeInHierarchy_) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner.gameObject_->name() +
                    "' is inactive!");
    return {};
  }
  auto r = std::make_unique<RunningSequence>();
  r->id = ++sequenceId_;
  r->owner = &owner;
  r->handle = s.Release();
  RunningSequence* raw = r.get();
  // The id is copied because the first stretch of the sequence runs inside Resume, and code there
  // can change sequences_.
  uint64_t id = r->id;
  sequences_.push_back(std::move(r));
  Resume(*raw);
  return Coroutine{id};
}

void World::Resume(RunningSequence& r) {
  if (r.stopped || !r.handle || r.handle.done()) return;
  // A sequence may start another while it runs, so the outer handle is put back afterwards.
  Sequence::Handle prev = running_;
  running_ = r.handle;
  // Clears the wait just served, so it cannot be taken for the next one.
  r.handle.promise().wait = {};
  r.executing = true;
  r.handle.resume();
  r.executing = false;
  running_ = prev;
  // Marks a finished sequence so that those waiting for it go on and CompactSequences frees it.
  if (r.handle.done()) r.stopped = true;
}

void World::StopSequence(uint64_t id) {
  // Only marks it: a sequence may stop itself, and its frame must outlive the code now running in
  // it.
  for (auto& r : sequences_)
    if (r->id == id) r->stopped = true;
}

void World::StopSequences(const Component& owner) {
  for (auto& r : sequences_)
    if (r->owner == &owner) r->stopped = true;
}

bool World::SequenceRunning(uint64_t id) const {
  for (const auto& r : sequences_)
    if (r->id == id) return !r->stopped;
  // An id no longer in the list counts as finished, so a wait on an already freed sequence still
  // ends.
  return false;
}

void World::ResumeSequences(bool endOfFrame) {
  // Sequences started during this pass have already run up to their first wait in StartSequence,
  // so they are left out of it.
  size_t n = sequences_.size();
  for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
    RunningSequence& r = *sequences_[i];
    if (r.stopped) continue;
    const WaitRequest& w = r.handle.promise().wait;
    bool ready = false;
    using K = WaitRequest::Kind;
    switch (w.kind) {
      // Frame calls this twice. A sequence that reaches this wait during the first pass goes on in
      // the second, after drawing in the same frame.
      case K::EndOfFrame: ready = endOfFrame; break;
      case K::None: ready = !endOfFrame; break;
      // The frame test stops a wait begun earlier in this frame from ending in this same frame.
      case K::NextFrame: ready = !endOfFrame && Time::frameCount > w.frame; break;
      case K::GameTime: ready = !endOfFrame && Time::frameCount > w.frame && Time::time + 1e-9 >= w.until; break;
      // Measured on the clock, so this wait runs on while game time is held or scaled to zero.
      case K::RealTime:
        ready = !endOfFrame && Time::frameCount > w.frame && Time::realtimeSinceStartup + 1e-9 >= w.until;
        break;
      case K::Until: ready = !endOfFrame && Time::frameCount > w.frame && w.predicate && w.predicate(); break;
      // There is no frame test, so the waiter can go on in the same pass if the other sequence
      // finished earlier in it.
      case K::Sequence: ready = !endOfFrame && !SequenceRunning(w.sequenceId); break;
    }
    if (ready) Resume(r);
  }
}

void World::CompactSequences() {
  auto it = std::remove_if(sequences_.begin(), sequences_.end(), [this](const std::unique_ptr<RunningSequence>& r) {
    // BuildScene called from within a sequence leads here, so one that is still executing is kept
    // for a later compaction.
    if (!r->stopped || r->executing) return false;
    // The handle does not free its coroutine frame by itself. remove_if tests each entry once, so
    // each frame is destroyed once.
    if (r->handle) r->handle.destroy();
    return true;
  });
  sequences_.erase(it, sequences_.end());
}

// ---------------------------------------------------------------- lookups

GameObject* World::Find(std::string_view name, bool activeOnly) const {
  if (name.find('/') != std::string_view::npos) {
    // The flag is turned round, because FindPath asks whether to include inactive objects.
    GameObject* o = FindPath(name, !activeOnly);
    return (o && (!activeOnly || o->activeInHierarchy())) ? o : nullptr;
  }
  if (GameObject* o = active_->FindByName(name, activeOnly)) return o;
  return persistent_->FindByName(name, activeOnly);
}

GameObject* World::FindPath(std::string_view path, bool includeInactive) const {
  if (path.empty()) return nullptr;
  if (path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* root = active_->FindByName(first, !includeInactive);
  // The kept scene is tried when the first name is missing, not when the rest of the path fails:
  // an active a without a child b ends the search for "a/b".
  if (!root) root = persistent_->FindByName(first, !includeInactive);
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  if (!t) return nullptr;
  // An active parent can have an inactive child, so the object found is tested too.
  if (!includeInactive && !t->gameObject().activeInHierarchy()) return nullptr;
  return &t->gameObject();
}

GameObject* World::FindWithTag(std::string_view tag) const {
  if (GameObject* o = active_->FindByTag(tag, true)) return o;
  return persistent_->FindByTag(tag, true);
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  active_->CollectByTag(tag, true, out);
  persistent_->CollectByTag(tag, true, out);
  return out;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out = active_->objects();
  auto kept = persistent_->objects();
  out.insert(out.end(), kept.begin(), kept.end());
  return out;
}

std::string World::PathOf(const GameObject& o) const {
  std::string path = o.name();
  // Grows from the object upwards: "c", then "b/c", then "a/b/c".
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->name() + "/" + path;
  return path;
}

// ---------------------------------------------------------------- field helpers

std::string ObjectPathOrNull(const GameObject* o) {
  // A destroyed object gives the same text as no object at all.
  if (!o || o->destroyed()) return "null";
  return World::current().PathOf(*o);
}

std::string ComponentOwnerOrNull(const Component* c) {
  if (!c || c->destroyed()) return "null";
  return World::current().PathOf(c->gameObject());
}

// Inactive objects are included, since ObjectPathOrNull writes paths for them as well.
GameObject* FindObjectForField(const std::string& path) { return World::current().FindPath(path, true); }

}  // namespace engine

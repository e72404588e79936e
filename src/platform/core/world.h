#pragma once
// The engine instance: scenes, the frame loop, timed calls, sequences and services.
// One World is current at a time; game code reaches it through the static calls of
// GameObject, SceneManager, Time and the services' Instance() functions.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/core/service.h"
#include "platform/core/time.h"

namespace engine {

class World {
 public:
  explicit World(std::unique_ptr<Clock> clock = nullptr);  // null: a simulated clock of 1/60 s frames
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  static World& current();
  static bool exists();
  // Process-wide state outside the World (static settings of a service) that must start
  // fresh with each new World registers its reset here.
  static void AddNewWorldHook(void (*hook)());

  Clock& clock() { return *clock_; }
  SimulatedClock* simulatedClock() { return dynamic_cast<SimulatedClock*>(clock_.get()); }

  // Scenes.
  void SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
  const std::vector<SceneEntry>& buildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;  // -1 when absent
  bool LoadScene(const std::string& name);        // queued for the start of the next frame
  bool LoadScene(int buildIndex);
  bool sceneLoadPending() const { return pendingScene_ >= 0; }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Builds a scene now, outside the build list (tests' fixture scenes). Replaces the active one.
  Scene& BuildScene(const std::string& name, const SceneBuilder& builder);
  Scene& sceneForNewObjects() { return building_ ? *building_ : *active_; }

  // Frames.
  void Frame();
  void RunFrames(int n);
  void RunFor(double seconds);  // frames until that much more real time passed

  // Lookups over the loaded scenes (the active scene first, then the kept objects).
  GameObject* Find(std::string_view name, bool activeOnly = true) const;
  // "a/b/c": children by name below the first object named a.
  GameObject* FindPath(std::string_view path, bool includeInactive) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  std::vector<GameObject*> AllObjects() const;
  std::string PathOf(const GameObject& o) const;

  // Services, made on first use. Each service type has a slot of its own, so the lookups
  // made many times a frame are an index instead of hashing the type's name.
  template <typename T>
  T& GetService() {
    if (Service* known = Known(SlotOf<T>())) return static_cast<T&>(*known);
    T* found = nullptr;
    if (auto it = services_.find(std::type_index(typeid(T))); it != services_.end()) {
      found = static_cast<T*>(it->second.get());
    } else {
      auto s = std::make_unique<T>();
      found = s.get();
      InstallService(std::type_index(typeid(T)), std::move(s));
    }
    Remember(SlotOf<T>(), found);
    return *found;
  }
  template <typename T>
  T* FindService() const {
    if (Service* known = Known(SlotOf<T>())) return static_cast<T*>(known);
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) return nullptr;
    Remember(SlotOf<T>(), it->second.get());
    return static_cast<T*>(it->second.get());
  }
  template <typename T>
  T& InstallService(std::unique_ptr<T> s) {
    T& ref = *s;
    InstallService(std::type_index(typeid(T)), std::move(s));
    Remember(SlotOf<T>(), &ref);
    return ref;
  }

  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return appPaused_; }
  // Game time stands still while anything holds it (a full-screen ad): frames run with a
  // deltaTime of 0 whatever Time::timeScale says, and timeScale itself is left alone, so
  // what the game set before comes back untouched. Holds nest.
  void HoldGameTime(bool hold) { gameTimeHolds_ += hold ? 1 : (gameTimeHolds_ > 0 ? -1 : 0); }
  bool gameTimeHeld() const { return gameTimeHolds_ > 0; }

  // Called by GameObject, Component and Transform.
  void OnAttached(Component& c);
  void OnActiveChanged(GameObject& o);
  void OnParentChanged(GameObject& o);
  void OnEnabledChanged(Component& c);
  void QueueDestroy(GameObject& o, float delay);
  void QueueDestroy(Component& c);
  void DestroyNow(GameObject& o);
  void MakePersistent(GameObject& o);
  uint64_t NextSerial() { return ++serial_; }

  // Timed calls.
  void AddTimedCall(Component& c, const std::string& op, float delay, float repeat);
  void CancelTimedCalls(const Component& c, const std::string* op);
  bool HasTimedCall(const Component& c, const std::string* op) const;
  size_t timedCallCount() const { return timers_.size(); }

  // Sequences.
  Coroutine StartSequence(Component& owner, Sequence s);
  void StopSequence(uint64_t id);
  void StopSequences(const Component& owner);
  bool SequenceRunning(uint64_t id) const;
  Sequence::Handle runningHandle() const { return running_; }

 private:
  struct TimedCall {
    double due;
    float repeat;
    uint64_t order;
    int64_t frame;
    Component* target;
    std::string op;
    bool cancelled = false;
  };
  struct RunningSequence {
    uint64_t id;
    Component* owner;
    Sequence::Handle handle;
    bool stopped = false;
    bool executing = false;  // on the call stack now: its frame must not be freed under it
  };
  struct DelayedDestroy {
    double due;
    GameObject* object;
  };

  void InstallService(std::type_index type, std::unique_ptr<Service> s);
  void MoveSubtree(GameObject& root, Scene& target);
  void DropPendingDestroysIn(const Scene& s);
  template <typename Hook>
  void ForEachRunningComponent(std::vector<Component*>& list, Hook hook);
  void DoLoad(int buildIndex);
  void AwakeScene(Scene& s);
  void UnloadScene(Scene& s);
  void Refresh(Component& c);
  void RefreshSubtree(GameObject& o, bool parentActive);
  void DestroyComponentNow(Component& c);
  void RunStarts();
  void RunTimedCalls();
  void ResumeSequences(bool endOfFrame);
  void Resume(RunningSequence& r);
  void CompactSequences();
  void RunDestroys();
  void CompactRegistry();

  std::unique_ptr<Clock> clock_;
  double lastNow_ = 0;
  double fixedAccumulator_ = 0;
  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  int pendingScene_ = -1;
  uint64_t serial_ = 0;

  std::vector<Component*> registry_;        // creation order; destroyed ones until compaction
  // The same order, holding only the components whose class has that hook.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  bool compactionDue_ = false;              // a component was destroyed since the last compaction
  std::vector<Component*> pendingStart_;
  std::vector<TimedCall> timers_;
  uint64_t timerOrder_ = 0;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  uint64_t sequenceId_ = 0;
  Sequence::Handle running_{};
  std::vector<GameObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceOrder_;
  template <typename T>
  static size_t SlotOf() {
    static const size_t slot = nextServiceSlot_++;
    return slot;
  }
  Service* Known(size_t slot) const { return slot < bySlot_.size() ? bySlot_[slot] : nullptr; }
  void Remember(size_t slot, Service* s) const {
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = s;
  }
  static inline std::atomic<size_t> nextServiceSlot_{0};
  mutable std::vector<Service*> bySlot_;  // by SlotOf<T>(); null until looked up
  bool appPaused_ = false;
  int gameTimeHolds_ = 0;
  bool silentTeardown_ = false;  // destroying without hooks: a scene whose OnDestroys keep making objects
  World* previous_ = nullptr;
};

}  // namespace engine

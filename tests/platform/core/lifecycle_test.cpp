/*
 * Pins down when a component's hooks run, and in what order, as objects are built, enabled,
 * changed and destroyed. Recorder components write "id:Hook" lines to a shared Journal, and the
 * tests compare those lines after BuildScene, after world frames, or after a direct change.
 * Building a scene brings Awake and OnEnable; Start and the per-frame hooks wait for a frame. The
 * Journal keeps growing through a test, so several tests clear it to look at one step alone. The
 * small component classes near the end check that frame hooks are found however a class declares
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing_support::CoreTest;
using testing_support::MakeRecorder;
using testing_support::Recorder;

class LifecycleTest : public CoreTest {
 protected:
  World world;
};

TEST_F(LifecycleTest, SceneWakesInCreationOrderThenStartsAllBeforeAnyUpdate) {
  world.BuildScene("s", [](Scene&) {
    MakeRecorder("a").logFrames = true;
    Recorder& b = MakeRecorder("b");
    b.logFrames = true;
    MakeRecorder("c", &b.transform()).logFrames = true;
  });
  EXPECT_THAT(lines(), ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
                                   "c:OnEnable"))
      << "nothing starts before the first frame";
  // One frame runs in passes over the components: every Start, then every Update, then every
  // LateUpdate, with creation order kept inside each pass. Running each object through all its
  // hooks in turn would let a's Update see b before b had started.
  world.Frame();
  EXPECT_THAT(lines(), ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
                                   "c:OnEnable", "a:Start", "b:Start", "c:Start", "a:Update",
                                   "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate",
                                   "c:LateUpdate"));
  EXPECT_EQ(testing_support::Journal::Instance().Count("a:Start"), 1u);
  world.Frame();
  EXPECT_EQ(testing_support::Journal::Instance().Count("a:Start"), 1u);
}

TEST_F(LifecycleTest, WholeSceneWithFieldsExistsBeforeTheFirstAwake) {
  int seenNumber = -1;
  bool sawLater = false;
  world.BuildScene("s", [&](Scene&) {
    Recorder& first = MakeRecorder("first");
    // The hook captures the test's locals by reference and runs inside BuildScene, but not until
    // the whole builder has returned. That is why the first object can find one created after it,
    // with its number already set.
    first.onAwake = [&](Recorder&) {
      GameObject* later = GameObject::Find("later");
      sawLater = later != nullptr;
      if (later) seenNumber = later->GetComponent<Recorder>()->number;
    };
    Recorder& later = MakeRecorder("later");
    later.number = 42;  // set by the builder after the first object was made
  });
  EXPECT_TRUE(sawLater);
  EXPECT_EQ(seenNumber, 42);
}

TEST_F(LifecycleTest, DisablingAndDeactivatingCallOnDisableOnceAndReenableCallsOnEnable) {
  world.BuildScene("s", [](Scene&) {
    Recorder& parent = MakeRecorder("parent");
    MakeRecorder("child", &parent.transform());
  });
  world.Frame();
  testing_support::Journal::Instance().Clear();
  GameObject* parent = GameObject::Find("parent");
  Recorder* child = GameObject::Find("child")->GetComponent<Recorder>();

  child->SetEnabled(false);
  // The repeat changes nothing, so it must add no line. Of the four expected lines the child has
  // just two, one for each real change of its own state.
  child->SetEnabled(false);
  parent->SetActive(false);  // the child's component is already disabled: no second OnDisable
  parent->SetActive(true);
  child->SetEnabled(true);
  EXPECT_THAT(lines(), ElementsAre("child:OnDisable", "parent:OnDisable", "parent:OnEnable",
                                   "child:OnEnable"));
  EXPECT_FALSE(testing_support::Journal::Instance().Count("child:Start") > 0)
      << "Start is never called twice";

  // A disabled component gets no frame calls but its object stays active.
  child->SetEnabled(false);
  // The frame before has already counted an update, so the test compares with this value and not
  // with zero.
  const int updates = child->updates;
  world.RunFrames(3);
  EXPECT_EQ(child->updates, updates);
  EXPECT_TRUE(child->gameObject().activeInHierarchy());
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  world.BuildScene("s", [](Scene&) { MakeRecorder("host"); });
  world.Frame();
  testing_support::Journal::Instance().Clear();
  GameObject* host = GameObject::Find("host");
  Recorder* added = nullptr;
  host->GetComponent<Recorder>()->onUpdate = [&](Recorder& self) {
    // The hook runs again in the second frame, and without this guard it would add another
    // component.
    if (added) return;
    // Awake and OnEnable run inside AddComponent, which is why both come before "added it" in the
    // journal.
    added = &self.gameObject().AddComponent<Recorder>("added");
    added->logFrames = true;
    self.Note("added it");
  };
  world.Frame();
  ASSERT_NE(added, nullptr);
  EXPECT_THAT(lines(), ElementsAre("added:Awake", "added:OnEnable", "host:added it"))
      << "no Start or Update in the frame it was added from an Update";
  EXPECT_EQ(added->updates, 0);
  world.Frame();
  std::vector<std::string> seen = With("added:");
  // The second frame also brings the first fixed step, which adds a line that the order checked
  // here leaves out.
  std::erase(seen, "added:FixedUpdate");
  EXPECT_THAT(seen, ElementsAre("added:Awake", "added:OnEnable", "added:Start", "added:Update",
                                "added:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnlyWhenFirstActivated) {
  world.BuildScene("s", [](Scene&) {
    Recorder& sleeper = MakeRecorder("sleeper");
    sleeper.gameObject().SetActive(false);
  });
  world.RunFrames(2);
  EXPECT_TRUE(lines().empty());
  // Passing false makes the lookup include inactive objects; GameObject::Find would return null
  // here.
  Recorder* sleeper = world.Find("sleeper", false)->GetComponent<Recorder>();
  EXPECT_EQ(sleeper->updates, 0);

  // Added at run time to the inactive object: no Awake yet either.
  sleeper->gameObject().AddComponent<Recorder>("late");
  EXPECT_TRUE(lines().empty());

  // Activation wakes the object's components in the order they were added, each with Awake
  // directly followed by OnEnable. Start and the first Update wait for the next frame.
  sleeper->gameObject().SetActive(true);
  EXPECT_THAT(lines(), ElementsAre("sleeper:Awake", "sleeper:OnEnable", "late:Awake", "late:OnEnable"));
  world.Frame();
  EXPECT_EQ(sleeper->updates, 1);

  // Going off and on again must not wake the component a second time, so Awake stays at one.
  sleeper->gameObject().SetActive(false);
  sleeper->gameObject().SetActive(true);
  EXPECT_EQ(testing_support::Journal::Instance().Count("sleeper:Awake"), 1u);
}

TEST_F(LifecycleTest, ComponentStartedWhileDisabledStartsWhenEnabled) {
  // Awake depends on the object being active, not on the component being enabled, so it runs here.
  // OnEnable and Start are held back until SetEnabled(true).
  world.BuildScene("s", [](Scene&) { MakeRecorder("r").SetEnabled(false); });
  world.RunFrames(2);
  EXPECT_THAT(lines(), ElementsAre("r:Awake"));
  GameObject::Find("r")->GetComponent<Recorder>()->SetEnabled(true);
  world.Frame();
  EXPECT_THAT(lines(), ElementsAre("r:Awake", "r:OnEnable", "r:Start"));
}

TEST_F(LifecycleTest, DestroyCallsOnDisableThenOnDestroyAndOnlyForWokenComponents) {
  world.BuildScene("s", [](Scene&) {
    MakeRecorder("awake");
    MakeRecorder("asleep").gameObject().SetActive(false);
  });
  world.Frame();
  testing_support::Journal::Instance().Clear();
  GameObject::Destroy(GameObject::Find("awake"));
  // This object was never active, so its component never woke and must leave no OnDisable or
  // OnDestroy line.
  GameObject::Destroy(world.Find("asleep", false));
  EXPECT_TRUE(lines().empty()) << "destroys wait for the end of the frame";
  world.Frame();
  EXPECT_THAT(lines(), ElementsAre("awake:OnDisable", "awake:OnDestroy"));
}

TEST_F(LifecycleTest, DeactivatingItselfOrDestroyingItselfInAHookIsSafe) {
  world.BuildScene("s", [](Scene&) {
    // Turning the object off inside Awake stops OnEnable from following. As the component was
    // never enabled, no OnDisable appears either.
    MakeRecorder("hider").onAwake = [](Recorder& r) { r.gameObject().SetActive(false); };
    // Destroys its object while the frame is still going through the Start calls. OnDisable and
    // OnDestroy run at once, and "other", which comes later, must still get its Start and both
    // updates.
    MakeRecorder("quitter").onStart = [](Recorder& r) {
      GameObject::DestroyImmediate(&r.gameObject());
    };
    MakeRecorder("other");
  });
  world.RunFrames(2);
  EXPECT_THAT(With("hider:"), ElementsAre("hider:Awake"));
  EXPECT_THAT(With("quitter:"), ElementsAre("quitter:Awake", "quitter:OnEnable", "quitter:Start",
                                           "quitter:OnDisable", "quitter:OnDestroy"));
  EXPECT_EQ(GameObject::Find("other")->GetComponent<Recorder>()->updates, 2);
}

TEST_F(LifecycleTest, FixedUpdateStartsOnlyAfterStart) {
  world.BuildScene("s", [](Scene&) { MakeRecorder("r").logFrames = true; });
  world.Frame();  // 1/60 s: no fixed step is due yet
  world.Frame();  // 2/60 s: the first fixed step
  std::vector<std::string> seen = lines();
  auto start = std::find(seen.begin(), seen.end(), "r:Start");
  auto fixed = std::find(seen.begin(), seen.end(), "r:FixedUpdate");
  // Needed before the comparison: if no fixed step had run, fixed would be the end iterator and
  // any found Start would pass as earlier.
  ASSERT_NE(fixed, seen.end());
  EXPECT_LT(start, fixed);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
  struct Pausable : Recorder {
    using Recorder::Recorder;
    void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
  };
  world.BuildScene("s", [](Scene&) {
    GameObject::Create("on").AddComponent<Pausable>("on");
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Pausable>("off");
    off.SetActive(false);
  });
  // Drops the Awake and OnEnable lines of "on". No frame is run, so the pause calls reach
  // components that have not started yet.
  testing_support::Journal::Instance().Clear();
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  EXPECT_THAT(lines(), ElementsAre("on:paused", "on:resumed"));
}

// Classes that leave some per-frame hooks alone; the frame must still reach each hook a
// class does have, however it came by it.
void NoteFrame(const Component& c, const char* hook) {
  // Lines carry the object's name and not the class, so the expected lists below read as the
  // letters a to g in creation order.
  testing_support::Journal::Instance().Add(c.gameObject().name() + ":" + hook);
}
// Overrides a single frame hook and has a class table of its own, which makes it the base case for
// the two classes derived from it.
class LateOnly : public Component {
  ENGINE_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { NoteFrame(*this, "LateUpdate"); }
};
const ClassInfo& LateOnly::StaticClass() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const ClassInfo info = ClassInfo::Of<LateOnly>("LateOnly");
  return info;
}
// Adds Update without a table of its own: it must not be taken for its base.
class LateAndUpdate : public LateOnly {
 public:
  // StaticClass is inherited here and still describes LateOnly, which has no Update. Relying on
  // that table alone would lose this hook.
  void Update() override { NoteFrame(*this, "Update"); }
};
// Inherits LateUpdate and declares its own table.
class InheritedLate : public LateOnly {
  // The type of &InheritedLate::LateUpdate names LateOnly, the class that declares the function,
  // and not Component. The hook therefore still counts as overridden, though this class has no
  // body for it.
  ENGINE_COMPONENT(InheritedLate)
};
const ClassInfo& InheritedLate::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<InheritedLate>("InheritedLate");
  return info;
}
// No table at all.
class PlainFixed : public Component {
 public:
  void FixedUpdate() override { NoteFrame(*this, "FixedUpdate"); }
};
class Hookless : public Component {
  ENGINE_COMPONENT(Hookless)
};
const ClassInfo& Hookless::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<Hookless>("Hookless");
  return info;
}

TEST_F(LifecycleTest, EachFrameHookReachesEveryClassThatHasItInCreationOrder) {
  // A pointer to an inherited member function has the type of the class that declares it. Hookless
  // overrides nothing, so none of its three pointer types names Hookless and the mask is 0.
  EXPECT_EQ((FrameHookMask<decltype(&Hookless::FixedUpdate), decltype(&Hookless::Update),
                           decltype(&Hookless::LateUpdate)>()),
            0);
  world.BuildScene("s", [](Scene&) {
    MakeRecorder("a").logFrames = true;
    GameObject::Create("b").AddComponent<LateOnly>();
    GameObject::Create("c").AddComponent<LateAndUpdate>();
    GameObject::Create("d").AddComponent<InheritedLate>();
    GameObject::Create("e").AddComponent<PlainFixed>();
    GameObject::Create("f").AddComponent<Hookless>();
    MakeRecorder("g").logFrames = true;
  });
  world.Frame();
  world.Frame();  // the second frame holds the first fixed step
  auto frame = testing_support::Journal::Instance().lines();
  std::vector<std::string> hooks;
  // Keeps the lines of all three frame hooks, since each name contains "Update", and drops Awake,
  // OnEnable and Start. The first frame gives 3 + 5 lines and the second 3 + 3 + 5.
  for (size_t i = 0; i < frame.size(); ++i)
    if (frame[i].find("Update") != std::string::npos) hooks.push_back(frame[i]);
  EXPECT_THAT(hooks, ElementsAre("a:Update", "c:Update", "g:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate",
                                 "d:LateUpdate", "g:LateUpdate",  // first frame
                                 "a:FixedUpdate", "e:FixedUpdate", "g:FixedUpdate", "a:Update", "c:Update",
                                 "g:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate", "d:LateUpdate",
                                 "g:LateUpdate"));

  // A destroyed component leaves every walk; the others keep their order.
  GameObject::Destroy(GameObject::Find("c"));
  testing_support::Journal::Instance().Clear();
  world.Frame();  // the destroy lands at the end of this frame
  // Clears again because "c" still ran its hooks in the frame that destroyed it.
  testing_support::Journal::Instance().Clear();
  world.Frame();
  // FixedUpdate lines are left out below, because a frame need not hold a fixed step: the first
  // one had none.
  std::vector<std::string> after;
  for (const auto& line : testing_support::Journal::Instance().lines())
    if (line.find("Update") != std::string::npos && line.find("Fixed") == std::string::npos) after.push_back(line);
  EXPECT_THAT(after, ElementsAre("a:Update", "g:Update", "a:LateUpdate", "b:LateUpdate", "d:LateUpdate", "g:LateUpdate"));
}

}  // namespace
}  // namespace engine

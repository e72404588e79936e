/*
 * Follows scenes through loading, unloading and replacement by reading the hooks their objects
 * write to the journal. LoadScene only queues a request, and the next frame tears down the old
 * scene and builds the new one, so tests ask, run a frame and then check. BuildScene swaps scenes
 * at once, without a frame. Objects passed to DontDestroyOnLoad move to the persistent scene and
 * outlive these swaps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::CoreTest;
using testing_support::Journal;
using testing_support::MakeRecorder;
using testing_support::Recorder;

class SceneTest : public CoreTest {
 protected:
  SceneTest() {
    // The place in this list is the build index, 0 to 2. Nothing is loaded here; each test asks
    // for its own first scene.
    world.SetBuildList({
        {"0_Start", [](Scene&) { MakeRecorder("start"); }},
        {"1_Menu", [](Scene&) { MakeRecorder("menu"); }},
        {"2_Garage", [](Scene&) { MakeRecorder("garage"); }},
    });
  }
  World world;
};

TEST_F(SceneTest, LoadByNameOrIndexTakesEffectAtTheStartOfTheNextFrame) {
  EXPECT_EQ(world.BuildIndexOf("2_Garage"), 2);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  ASSERT_TRUE(world.LoadScene("1_Menu"));
  EXPECT_TRUE(world.sceneLoadPending());
  EXPECT_EQ(GameObject::Find("menu"), nullptr);
  world.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "1_Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  ASSERT_NE(GameObject::Find("menu"), nullptr);
  EXPECT_THAT(With("menu:"), ElementsAre("menu:Awake", "menu:OnEnable", "menu:Start"))
      << "the new scene starts in the frame it is loaded";

  Journal::Instance().Clear();
  SceneManager::LoadScene(2);
  EXPECT_NE(GameObject::Find("menu"), nullptr) << "the old scene lives to the end of the frame";
  world.Frame();
  // The old scene is taken down completely before the new one is built, and the new object's Start
  // still falls in the same frame.
  EXPECT_THAT(lines(), ElementsAre("menu:OnDisable", "menu:OnDestroy", "garage:Awake",
                                   "garage:OnEnable", "garage:Start"));
  EXPECT_EQ(GameObject::Find("menu"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "2_Garage");
}

TEST_F(SceneTest, LoadAskedForDuringAFrameWaitsForTheNext) {
  world.LoadScene(0);
  world.Frame();
  GameObject::Find("start")->GetComponent<Recorder>()->onUpdate = [](Recorder& r) {
    SceneManager::LoadScene("1_Menu");
    r.Note("asked");
  };
  world.Frame();
  // The request came from Update, after this frame's point for loading, so the old scene stays
  // active and the request stays pending.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "0_Start");
  EXPECT_TRUE(world.sceneLoadPending());
  world.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "1_Menu");
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndChangesNothing) {
  world.LoadScene(0);
  world.Frame();
  EXPECT_FALSE(world.LoadScene("9_Nowhere"));
  EXPECT_TRUE(Logged("Scene '9_Nowhere' couldn't be loaded"));
  // Valid indexes run from 0 to 2, so 3 and -1 are the nearest values outside on either side.
  EXPECT_FALSE(world.LoadScene(3));
  EXPECT_FALSE(world.LoadScene(-1));
  EXPECT_TRUE(Logged("build index 3"));
  EXPECT_FALSE(world.sceneLoadPending());
  world.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "0_Start");
  EXPECT_NE(GameObject::Find("start"), nullptr);

  // A bad request does not cancel a good one already queued.
  world.LoadScene(1);
  world.LoadScene("nope");
  world.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "1_Menu");
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsWithoutASecondAwake) {
  world.LoadScene(0);
  world.Frame();
  // Made outside a scene build, so Awake runs inside AddComponent, while Start waits for a frame.
  Recorder& keeper = MakeRecorder("keeper");
  MakeRecorder("keeperChild", &keeper.transform());
  keeper.InvokeRepeating("Ping", 0.1f, 0.1f);
  // Only the root is passed in; its child is kept along with it.
  GameObject::DontDestroyOnLoad(&keeper.gameObject());
  world.LoadScene(1);
  world.Frame();
  world.LoadScene(2);
  world.RunFor(0.5);
  EXPECT_EQ(Journal::Instance().Count("keeper:Awake"), 1u);
  EXPECT_EQ(Journal::Instance().Count("keeper:Start"), 1u);
  EXPECT_EQ(Journal::Instance().Count("keeper:OnDestroy"), 0u);
  EXPECT_EQ(Journal::Instance().Count("keeperChild:OnDestroy"), 0u);
  // Calls fall due at 0.1, 0.2 and so on up to 0.5, across both loads. Asking for at least four
  // leaves room for rounding at the last one.
  EXPECT_GE(Journal::Instance().Count("keeper:Ping"), 4u) << "its timed calls go on";
  EXPECT_EQ(GameObject::Find("keeper"), &keeper.gameObject());
  EXPECT_NE(GameObject::Find("keeperChild"), nullptr);
  EXPECT_EQ(keeper.gameObject().scene(), &world.persistentScene());
}

TEST_F(SceneTest, ChildMovedUnderAKeptObjectSurvivesItsSceneUnloading) {
  world.LoadScene(0);
  world.Frame();
  Recorder& keeper = MakeRecorder("keeper");
  GameObject::DontDestroyOnLoad(&keeper.gameObject());
  GameObject* start = GameObject::Find("start");
  // The object began in the scene about to unload; taking a kept parent is what saves it.
  start->transform().SetParent(&keeper.transform());
  world.LoadScene(1);
  world.RunFrames(2);
  ASSERT_EQ(keeper.transform().childCount(), 1);
  EXPECT_EQ(keeper.transform().GetChild(0), &start->transform());
  EXPECT_EQ(GameObject::Find("start"), start);
  EXPECT_EQ(Journal::Instance().Count("start:OnDestroy"), 0u);
}

TEST_F(SceneTest, PendingWorkOfAnUnloadedSceneIsDropped) {
  world.LoadScene(0);
  world.Frame();
  GameObject* start = GameObject::Find("start");
  Recorder* recorder = start->GetComponent<Recorder>();
  // Three kinds of pending work now refer to this object: a delayed destroy, a timed call and an
  // endless sequence. Running 6 seconds passes both 5-second delays, so anything left over would
  // fire.
  GameObject::Destroy(start, 5.0f);
  recorder->Invoke("Ping", 5.0f);
  auto forever = []() -> Sequence {
    for (;;) co_await Wait(1.0f);
  };
  recorder->StartCoroutine(forever());
  world.LoadScene(1);
  world.RunFor(6);  // the old scene's memory is gone; nothing may still point into it
  EXPECT_EQ(Journal::Instance().Count("start:Ping"), 0u);
  EXPECT_EQ(world.timedCallCount(), 0u);
}

TEST_F(SceneTest, ObjectsMadeWhileTheSceneUnloadsAreDestroyedWithIt) {
  world.SetBuildList({
      {"a",
       [](Scene&) {
         // The hook runs while scene "a" is being unloaded, so the debris is born in the middle of
         // the teardown, with a repeating call of its own.
         MakeRecorder("spawner").onDestroy = [](Recorder&) {
           MakeRecorder("debris").InvokeRepeating("Ping", 0.1f, 0.1f);
         };
       }},
      {"b", [](Scene&) {}},
  });
  world.LoadScene("a");
  world.Frame();
  world.LoadScene("b");
  world.RunFor(1);
  EXPECT_EQ(GameObject::Find("debris"), nullptr);
  // Had the debris survived, one second would have given it several calls.
  EXPECT_EQ(Journal::Instance().Count("debris:Ping"), 0u);
  EXPECT_EQ(world.timedCallCount(), 0u);
}

TEST_F(SceneTest, BuildSceneReplacesTheActiveScene) {
  world.BuildScene("fixture", [](Scene&) { MakeRecorder("one"); });
  EXPECT_EQ(SceneManager::GetActiveScene().name, "fixture");
  // A scene built under a name that is not in the build list has index -1.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, -1);
  world.BuildScene("1_Menu", [](Scene&) { MakeRecorder("two"); });
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1) << "a listed name takes its index";
  EXPECT_EQ(GameObject::Find("one"), nullptr);
  // There is no Start, because no frame ran between the two builds.
  EXPECT_THAT(With("one:"), ElementsAre("one:Awake", "one:OnEnable", "one:OnDisable", "one:OnDestroy"));
  EXPECT_THAT(world.activeScene().objects().size(), 1u);
}

}  // namespace
}  // namespace engine

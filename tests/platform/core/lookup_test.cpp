/*
 * Checks how objects, components and services are found, and how those answers change after a
 * rename, a retag, a deactivation or a destroy. Scenes are built with duplicates and inactive
 * objects placed first, so a lookup that ignored order or activity would return the wrong one.
 * Object destroys come in three kinds (at the frame's end, at once, after a delay), and the tests
 * step frames to see when an object stops being found. Recorder lines in the Journal show which
 * hooks ran, and Marker values tell apart components of one type.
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
using testing_support::Marker;
using testing_support::Recorder;

class LookupTest : public CoreTest {
 protected:
  World world;
};

TEST_F(LookupTest, FindReturnsTheFirstActiveObjectOfThatName) {
  world.BuildScene("s", [](Scene&) {
    // Created first but inactive, so Find must pass over it to the twin on layer 2. The layers
    // serve only to tell the twins apart.
    GameObject::Create("twin").SetActive(false);
    GameObject::Create("twin").layer = 2;
    GameObject::Create("twin").layer = 3;
    GameObject::Create("hidden").SetActive(false);
    GameObject& parent = GameObject::Create("parent");
    // Active itself but under a parent that is turned off below, which is enough to hide it from
    // Find.
    GameObject::Create("underOff", &parent.transform());
    parent.SetActive(false);
  });
  ASSERT_NE(GameObject::Find("twin"), nullptr);
  EXPECT_EQ(GameObject::Find("twin")->layer, 2);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("underOff"), nullptr) << "inactive in the hierarchy";
  EXPECT_NE(world.Find("hidden", false), nullptr);
  EXPECT_EQ(GameObject::Find("nobody"), nullptr);

  // Renaming and destroying keep the index right.
  GameObject* second = GameObject::Find("twin");
  // The name index has to drop the old entry and add the new one. "twin" then leads to the layer 3
  // object, because the first twin is still inactive.
  second->SetName("renamed");
  EXPECT_EQ(GameObject::Find("twin")->layer, 3);
  EXPECT_EQ(GameObject::Find("renamed"), second);
  GameObject::DestroyImmediate(second);
  EXPECT_EQ(GameObject::Find("renamed"), nullptr);
}

TEST_F(LookupTest, FindByPath) {
  world.BuildScene("s", [](Scene&) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& panel = GameObject::Create("PausePanel", &canvas.transform());
    GameObject::Create("Resume", &panel.transform());
    GameObject& other = GameObject::Create("Other", &canvas.transform());
    other.SetActive(false);
  });
  GameObject* resume = GameObject::Find("Canvas/PausePanel/Resume");
  ASSERT_NE(resume, nullptr);
  EXPECT_EQ(resume->name(), "Resume");
  EXPECT_EQ(GameObject::Find("Canvas/Other"), nullptr) << "inactive";
  // The flags work in opposite ways: true here includes inactive objects, while world.Find takes
  // false to do so.
  EXPECT_NE(world.FindPath("Canvas/Other", true), nullptr);
  EXPECT_EQ(GameObject::Find("Canvas/Missing"), nullptr);
  EXPECT_EQ(world.PathOf(*resume), "Canvas/PausePanel/Resume");
}

TEST_F(LookupTest, FindByTag) {
  world.BuildScene("s", [](Scene&) {
    GameObject::Create("a").SetTag("Player");
    GameObject& b = GameObject::Create("b");
    b.SetTag("Player");
    // An inactive object keeps its tag but is left out of tag lookups, so the list goes straight
    // from "a" to "c".
    b.SetActive(false);
    GameObject::Create("c").SetTag("Player");
    GameObject::Create("d").SetTag("roads");
  });
  ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "a");
  EXPECT_TRUE(GameObject::FindWithTag("Player")->CompareTag("Player"));
  std::vector<std::string> names;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Player")) names.push_back(o->name());
  EXPECT_THAT(names, ElementsAre("a", "c"));
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("nothing"), IsEmpty());
  // Retagging takes "a" out of the "Player" answers at once, and "c" becomes the first active
  // match.
  GameObject::Find("a")->SetTag("Untagged");
  EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "c");
}

TEST_F(LookupTest, ComponentLookupsUpAndDownTheHierarchy) {
  world.BuildScene("s", [](Scene&) {
    // The tree is root (Marker 1) > mid (Recorder), and under mid come off (Marker 3, inactive)
    // and then leaf (Marker 4, Recorder).
    GameObject& root = GameObject::Create("root");
    root.AddComponent<Marker>().value = 1;
    GameObject& mid = GameObject::Create("mid", &root.transform());
    mid.AddComponent<Recorder>("mid");
    GameObject& off = GameObject::Create("off", &mid.transform());
    off.AddComponent<Marker>().value = 3;
    off.SetActive(false);
    GameObject& leaf = GameObject::Create("leaf", &mid.transform());
    leaf.AddComponent<Marker>().value = 4;
    leaf.AddComponent<Recorder>("leaf");
  });
  GameObject* root = GameObject::Find("root");
  GameObject* mid = GameObject::Find("mid");
  GameObject* leaf = GameObject::Find("leaf");

  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  // Asking for the base class matches any component, so the first one added, the Marker, is
  // returned.
  EXPECT_EQ(leaf->GetComponent<Component>(), leaf->components()[0].get());
  EXPECT_EQ(leaf->GetComponents<Component>().size(), 2u);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>()->value, 4) << "its own object first";
  // mid has no Marker, so the search climbs to root and finds 1.
  EXPECT_EQ(mid->GetComponentInParent<Marker>()->value, 1);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>()->id, "mid");
  EXPECT_EQ(mid->GetComponentInChildren<Marker>()->value, 4) << "skips the inactive child";
  // With inactive objects included, off comes before leaf in child order, so the answer changes
  // from 4 to 3.
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(true)->value, 3);

  auto values = [](const std::vector<Marker*>& markers) {
    std::vector<int> out;
    for (Marker* m : markers) out.push_back(m->value);
    return out;
  };
  EXPECT_THAT(values(root->GetComponentsInChildren<Marker>()), ElementsAre(1, 4));
  EXPECT_THAT(values(root->GetComponentsInChildren<Marker>(true)), ElementsAre(1, 3, 4));
  EXPECT_EQ(root->GetComponentByName("Marker")->className(), "Marker");
  EXPECT_EQ(root->GetComponentByName("Nope"), nullptr);

  // Destroys the component alone. The object stays, so after the frame the search from leaf passes
  // mid and ends at root's Marker.
  GameObject::Destroy(leaf->GetComponent<Marker>());
  world.Frame();
  EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr) << "a destroyed component is not found";
  EXPECT_EQ(leaf->GetComponentInParent<Marker>()->value, 1);
  // An answer of "none" given before is not kept past a component added later.
  root->AddComponent<Recorder>("late");
  EXPECT_EQ(root->GetComponent<Recorder>()->id, "late");
}

TEST_F(LookupTest, DestroyAtFrameEndImmediatelyOrAfterADelay) {
  world.BuildScene("s", [](Scene&) {
    Recorder& later = MakeRecorder("later");
    MakeRecorder("laterChild", &later.transform());
    MakeRecorder("now");
    MakeRecorder("delayed");
  });
  world.Frame();
  Journal::Instance().Clear();

  GameObject* later = GameObject::Find("later");
  GameObject::Destroy(later);
  GameObject::Destroy(later);  // twice is harmless
  // A plain Destroy just queues the object: until the frame ends it is still found and destroyed()
  // is false.
  EXPECT_EQ(GameObject::Find("later"), later);
  EXPECT_FALSE(later->destroyed());

  GameObject::DestroyImmediate(GameObject::Find("now"));
  EXPECT_EQ(GameObject::Find("now"), nullptr);
  // DestroyImmediate runs the hooks before it returns. The queued "later" has logged nothing yet.
  EXPECT_THAT(lines(), ElementsAre("now:OnDisable", "now:OnDestroy"));

  // The delay ends between the two checks below. One frame of 1/60 s plus 0.4 s is about 0.42 s,
  // short of 0.5, and a further 0.15 s brings it to about 0.57 s.
  GameObject::Destroy(GameObject::Find("delayed"), 0.5f);
  world.Frame();
  EXPECT_EQ(GameObject::Find("later"), nullptr);
  EXPECT_EQ(GameObject::Find("laterChild"), nullptr) << "children go with their parent";
  // Reads the object after its destroy, so its memory must outlast the frame that destroyed it.
  EXPECT_TRUE(later->destroyed());
  EXPECT_EQ(Journal::Instance().Count("laterChild:OnDestroy"), 1u);
  // Destroy was called twice on this object, yet its hook ran once.
  EXPECT_EQ(Journal::Instance().Count("later:OnDestroy"), 1u);

  world.RunFor(0.4);
  EXPECT_NE(GameObject::Find("delayed"), nullptr);
  world.RunFor(0.15);
  EXPECT_EQ(GameObject::Find("delayed"), nullptr);
  EXPECT_EQ(world.activeScene().objectCount(), 0u);
}

TEST_F(LookupTest, ComponentAddedToADestroyedObjectIsRefused) {
  world.BuildScene("s", [](Scene&) { GameObject::Create("gone"); });
  GameObject* gone = GameObject::Find("gone");
  GameObject::DestroyImmediate(gone);
  // The call still has to return a reference, so the caller gets a component that is already
  // marked destroyed. The refusal shows in the log, and no hook of the component runs.
  Recorder& late = gone->AddComponent<Recorder>("late");
  EXPECT_TRUE(late.destroyed());
  EXPECT_TRUE(Logged("Can't add component 'Recorder' to gone"));
  EXPECT_THAT(With("late:"), IsEmpty());
  world.BuildScene("other", nullptr);  // frees the old scene: the frame loops must not reach it
  world.RunFrames(2);
}

TEST_F(LookupTest, DestroyFromAnUpdateLetsTheRestOfTheFrameRun) {
  world.BuildScene("s", [](Scene&) {
    // The killer updates before the victim, so the destroy is already queued when the victim's
    // turn comes. The victim still gets its Update and LateUpdate, and its OnDisable and OnDestroy
    // follow at the end of the frame.
    MakeRecorder("killer").onUpdate = [](Recorder&) { GameObject::Destroy(GameObject::Find("victim")); };
    MakeRecorder("victim").logFrames = true;
  });
  world.Frame();
  EXPECT_THAT(With("victim:"), ElementsAre("victim:Awake", "victim:OnEnable", "victim:Start",
                                          "victim:Update", "victim:LateUpdate", "victim:OnDisable",
                                          "victim:OnDestroy"));
}

// Counts the frames it saw end.
class FrameCounter final : public Service {
 public:
  int frames = 0;
  void OnFrameEnd() override { ++frames; }
};

// GetService makes the service on first use and returns the same one after that, while FindService
// only looks and gives null if there is none. Services belong to one world, so the second world
// here starts without any.
TEST(ServiceLookup, AServiceIsMadeOnceFoundAgainReplacedAndGoneWithItsWorld) {
  auto clock = std::make_unique<SimulatedClock>(0.02);
  World world(std::move(clock));
  EXPECT_EQ(world.FindService<FrameCounter>(), nullptr);
  FrameCounter& made = world.GetService<FrameCounter>();
  EXPECT_EQ(&world.GetService<FrameCounter>(), &made);
  EXPECT_EQ(world.FindService<FrameCounter>(), &made);
  world.RunFrames(2);
  EXPECT_EQ(made.frames, 2);

  // A replacement takes the old one's place in lookups and in the frame.
  FrameCounter& replacement = world.InstallService(std::make_unique<FrameCounter>());
  EXPECT_EQ(world.FindService<FrameCounter>(), &replacement);
  EXPECT_EQ(&world.GetService<FrameCounter>(), &replacement);
  world.RunFrames(3);
  // The replacement counts from zero and sees just the three frames after it was installed, not
  // the two before.
  EXPECT_EQ(replacement.frames, 3);

  // Another world has services of its own.
  World other(std::make_unique<SimulatedClock>(0.02));
  EXPECT_EQ(other.FindService<FrameCounter>(), nullptr);
  // Both worlds are alive at this point, so different addresses show that they hold separate
  // objects and not one in reused memory.
  EXPECT_NE(&other.GetService<FrameCounter>(), &replacement);
}

}  // namespace
}  // namespace engine

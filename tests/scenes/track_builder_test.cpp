// The race world built from the committed tracks: the objects the race controller takes as
// its fields, in the state it expects them, and roads that a bike can stand on.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/vehicles/brake_zone.h"
#include "platform/vehicles/waypoint_container.h"
#include "scenes/track_assets.h"
#include "scenes/track_builder.h"
#include "scenes/track_geometry.h"
#include "scenes/track_mesh_store.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// The track set is read from disk once and shared by the whole suite through a static pointer,
// while each test gets its own world with a freshly built scene. A track switched on in one test
// therefore can't be met by the next, but a change to the set itself would carry over, so tests
// treat it as read-only.
class BuiltTracks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TrackSet;
    std::string error;
    ASSERT_TRUE(LoadTrackSet(TrackAssetDirectory(), *set_, error)) << error;
  }
  static void TearDownTestSuite() { delete set_; }
  // The scene is filled inside the callback, and objects_ keeps raw pointers into it. They
  // describe this scene only, so a test that builds another one in world_ has to work from the
  // result of that build instead.
  void SetUp() override {
    world_ = std::make_unique<engine::World>();
    world_->BuildScene("race", [&](engine::Scene&) { objects_ = BuildTrackScene(*set_); });
  }
  static TrackSet* set_;
  std::unique_ptr<engine::World> world_;
  TrackSceneObjects objects_;
};
TrackSet* BuiltTracks::set_ = nullptr;

// Everything is expected to exist but be inactive, because switching on the track, route, brake
// zones and level of a race is left to whoever runs it. Sizes that guard an index are checked with
// ASSERT, so a short list ends the test instead of being read past its end.
TEST_F(BuiltTracks, TheRaceControllersObjectsAreThereSwitchedOff) {
  ASSERT_EQ(objects_.tracks.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    GameObject* t = objects_.tracks[i];
    std::string name = "track";
    name += std::to_string(i + 1);
    EXPECT_EQ(t->name(), name);
    EXPECT_FALSE(t->activeSelf());
    // The camera's own flag is checked apart from the track's: were it left on, switching on the
    // track would bring the mini-map with it.
    engine::Transform* map = t->transform().Find("MapCam");
    ASSERT_NE(map, nullptr) << t->name();
    EXPECT_FALSE(map->gameObject().activeSelf()) << "the mini-map shows with the controls";
    auto* cam = map->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    // A forward vector of length 1 with y below -0.99 is within about 8 degrees of vertical (cos 8
    // = 0.990).
    EXPECT_GT(map->forward().y * -1, 0.99f) << "looking straight down";
    for (const char* part : {"Road", "RoadVolumes", "PositionPoints", "Obstacles", "Gameover", "Scenery"})
      EXPECT_NE(t->transform().Find(part), nullptr) << t->name() << " " << part;
  }
  for (const char* name : {"waypointsContainer", "waypointsContainer2", "waypointsContainer3", "waypointsContainer4",
                           "waypointsContainer5", "waypointsContainer8"}) {
    GameObject* r = objects_.routes.at(name);
    EXPECT_FALSE(r->activeSelf());
    auto* c = r->GetComponent<engine::WaypointContainer>();
    ASSERT_NE(c, nullptr);
    // The route built in the scene is compared with the data under the same name, so a dropped or
    // doubled waypoint shows up as a different count.
    EXPECT_EQ(c->count(), static_cast<int>(set_->world.FindRoute(name)->waypoints.size()));
  }
  for (const char* name : {"B1", "B2", "B4", "B5"}) {
    GameObject* b = objects_.brakeZones.at(name);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_NE(b->GetComponent<engine::BrakeZoneContainer>(), nullptr);
    EXPECT_EQ(b->transform().childCount(), static_cast<int>(set_->world.FindBrakeZones(name)->zones.size()));
  }
  EXPECT_EQ(objects_.playerStarts.size(), 6u);
  EXPECT_EQ(objects_.aiStarts.size(), 18u);
  // Exact equality: a start object stands at the position in the data with no lift added. Taking
  // one from the middle of the list also shows that the order of the data is kept.
  EXPECT_EQ(objects_.aiStarts[9]->transform().position(), set_->world.aiStarts[9].position);
  ASSERT_EQ(objects_.levels.size(), 15u);
  for (int l = 0; l < 15; ++l) {
    // Levels are numbered from 0, and the same number indexes levels and finishes and is passed to
    // FindLevel, so these lists have to stay in level order.
    GameObject* level = objects_.levels[l];
    EXPECT_FALSE(level->activeSelf());
    engine::Transform* forFinish = level->transform().Find("ForFinish");
    ASSERT_NE(forFinish, nullptr);
    ASSERT_GE(forFinish->childCount(), 1);
    // The chain of checkpoints: "P1" open, the later ones closed until the one before is passed.
    for (int k = 0; k < forFinish->childCount(); ++k) {
      // Names count from 1 and children from 0: child 0 is "P1" and active, child 1 is "P2" and
      // inactive.
      GameObject& p = forFinish->GetChild(k)->gameObject();
      std::string name = "P";
      name += std::to_string(k + 1);
      EXPECT_EQ(p.name(), name);
      EXPECT_EQ(p.activeSelf(), k == 0);
      auto* box = p.GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isTrigger);
    }
    EXPECT_NE(level->transform().Find("Hurdles"), nullptr);
    EXPECT_NE(level->transform().Find("Camera"), nullptr);
    EXPECT_EQ(objects_.finishes[l].position, set_->FindLevel(l)->finish.position);
  }
}

TEST_F(BuiltTracks, VolumesCarryTheTagsAndLayersTheRaceTestsFor) {
  // Checks each direct child and returns how many there were. The callers compare that count with
  // a minimum, since an empty parent would otherwise pass without a single check having run.
  auto triggersTagged = [](engine::Transform& parent, const std::string& tag) {
    int n = 0;
    for (engine::Transform* c : parent.children()) {
      GameObject& o = c->gameObject();
      EXPECT_EQ(o.tag(), tag) << o.name();
      EXPECT_EQ(o.layer, kTriggerLayer) << o.name() << ": ray casts must pass through it";
      auto* box = o.GetComponent<engine::BoxCollider>();
      EXPECT_TRUE(box && box->isTrigger) << o.name();
      ++n;
    }
    return n;
  };
  EXPECT_GT(triggersTagged(objects_.routes.at("waypointsContainer2")->transform(), "AIPoint"), 100);
  GameObject* t4 = objects_.track("track4");
  EXPECT_GT(triggersTagged(*t4->transform().Find("RoadVolumes"), "roads"), 0);
  EXPECT_GT(triggersTagged(*t4->transform().Find("PositionPoints"), "Untagged"), 10);
  // The helper above can't be used here, as it demands triggers and these boxes must be solid. The
  // child count is asserted first for the same reason as there: a loop over nothing proves
  // nothing.
  engine::Transform* deadly = t4->transform().Find("Gameover");
  ASSERT_GT(deadly->childCount(), 0);
  for (engine::Transform* w : deadly->children()) {
    EXPECT_EQ(w->gameObject().tag(), "gameover");
    auto* box = w->gameObject().GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(box && !box->isTrigger) << "deadly surfaces are touched, not entered";
  }
  EXPECT_NE(t4->transform().Find("Road")->GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
}

// One track is on at a time: switch on, sync, cast, switch off, sync. A track left on could put
// its road under the finish line of a later level and answer the wrong ray.
TEST_F(BuiltTracks, EachLevelsFinishStandsOnItsTracksRoadOnceTheTrackIsOn) {
  for (int l = 0; l < 15; ++l) {
    const TrackLevel* level = set_->FindLevel(l);
    GameObject* track = objects_.track(level->track);
    Vector3 p = level->finish.position;
    engine::RaycastHit hit;
    track->SetActive(true);
    // No frame runs between SetActive and the ray cast, so the physics side is brought up to date
    // by hand.
    engine::Physics::SyncTransforms();
    // The ray starts 20 m above the finish and is 40 m long, so it reaches from 20 m above to 20 m
    // below.
    ASSERT_TRUE(engine::Physics::Raycast(p + Vector3{0, 20, 0}, Vector3::down(), hit, 40)) << "level " << l;
    EXPECT_NEAR(hit.point.y, p.y, 0.15f) << "level " << l;
    EXPECT_TRUE(hit.transform()->IsChildOf(*track->transform().Find("Road"))) << "level " << l;
    // An upward part above 0.98 allows a slope of about 11 degrees at most.
    EXPECT_GT(hit.normal.y, 0.98f) << "level " << l;
    track->SetActive(false);
    engine::Physics::SyncTransforms();
    // Switched off, the road is gone: only the ground lies under the line, a little lower.
    if (engine::Physics::Raycast(p + Vector3{0, 20, 0}, Vector3::down(), hit, 40)) {
      // The road had to be within 0.15 m of the finish height, and the ground has to be more than
      // 0.3 m below it, so one surface can't satisfy both checks. Hitting nothing at all is
      // accepted too.
      EXPECT_LT(hit.point.y, p.y - 0.3f) << "level " << l;
      EXPECT_TRUE(hit.transform()->IsChildOf(objects_.world->transform())) << "level " << l;
    }
  }
}

TEST_F(BuiltTracks, TheGroundIsTheTerrainOfTheData) {
  const TrackTerrain& t = set_->world.terrain;
  // Only x and z matter here; the ray runs from y = 1000 down to y = -1000. No track is switched
  // on, so no road can get in the way.
  for (Vector3 p : {Vector3{-3300, 0, 1020}, Vector3{-1000, 0, 3800}, Vector3{-5500, 0, 100}}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({p.x, 1000, p.z}, Vector3::down(), hit, 2000));
    // HeightAt interpolates over two triangles per cell, so between grid points the collision mesh
    // agrees this closely only if it splits its cells along the same diagonal.
    EXPECT_NEAR(hit.point.y, t.HeightAt(p.x, p.z), 0.05f);
  }
}

// The road and terrain pieces of a store are made once: a second build (a replay, the next
// level) holds the very same collision and drawn meshes (the drawn ones made only when first
// drawn); a build without a store makes its own.
TEST_F(BuiltTracks, AStoreSharesTheRoadAndTerrainMeshesBetweenBuilds) {
  TrackMeshStore store;
  TrackBuildOptions options;
  options.meshes = &store;
  // Returns bare addresses, because the test is about identity: equal contents in a second copy
  // would not count as shared.
  auto meshesOf = [](const TrackSceneObjects& built) {
    engine::Transform* road = built.tracks[0]->transform().Find("Road");
    engine::Transform* ground = built.world->transform().Find("Terrain");
    EXPECT_TRUE(road && ground && road->childCount() > 0 && ground->childCount() > 0);
    GameObject& piece = road->GetChild(0)->gameObject();
    GameObject& cell = ground->GetChild(0)->gameObject();
    return std::make_tuple(piece.GetComponent<engine::MeshCollider>()->meshData().get(),
                           piece.GetComponent<engine::MeshFilter>()->sharedMesh.get(),
                           cell.GetComponent<engine::MeshCollider>()->meshData().get());
  };
  // Each build replaces the scene before it: what it holds is looked at while it stands.
  decltype(meshesOf(objects_)) first, second, own;
  world_->BuildScene("first", [&](engine::Scene&) { first = meshesOf(BuildTrackScene(*set_, options)); });
  // The count after the first build is the reference: if the second build adds nothing, it found
  // each piece it asked for already in the store.
  const size_t pieces = store.size();
  EXPECT_GT(pieces, 7u);
  world_->BuildScene("second", [&](engine::Scene&) { second = meshesOf(BuildTrackScene(*set_, options)); });
  EXPECT_EQ(store.size(), pieces);
  EXPECT_EQ(first, second);
  EXPECT_NE(std::get<0>(first), nullptr);
  ASSERT_NE(std::get<1>(first), nullptr);
  EXPECT_TRUE(std::get<1>(first)->deferred()) << "nothing has drawn the piece yet, so its arrays are not made";
  // No options are passed, so this build knows nothing of the store and has to arrive at a
  // different collision mesh.
  world_->BuildScene("own", [&](engine::Scene&) { own = meshesOf(BuildTrackScene(*set_)); });
  EXPECT_NE(std::get<0>(own), std::get<0>(first));
}

}  // namespace
}  // namespace game

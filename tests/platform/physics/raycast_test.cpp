/*
 * Checks single rays and lists of hits against small scenes whose answers can be worked out by
 * hand. Most tests share a row of unit boxes along +x, rebuilt before each test, whose near faces
 * stand half a metre before their centres: 1.5, 3.5, 9.5 and 14.5. A test then changes one thing,
 * such as the mask, the trigger rule, the skipped hierarchy or a transform, and looks at which box
 * becomes the nearest. Several tests write the global query flags, which the fixture's constructor
 * puts back for the next test. The last two build scenes of their own.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Along +x from the origin: a trigger at 2, a box on layer 2 at 4, a box at 10, and a box
// under the object "Skip" at 15.
class RaycastTest : public PhysicsTest {
 protected:
  // Runs after the fixture's constructor has reset the flags and before each test body, so every
  // test may move or disable these boxes freely.
  void SetUp() override {
    Build([&] {
      trigger = &Box(Object("Zone", {2, 0, 0}), Vector3::one(), true);
      GameObject& ignored = Object("Glass", {4, 0, 0});
      ignored.layer = Physics::kIgnoreRaycastLayer;
      glass = &Box(ignored);
      wall = &Box(Object("Wall", {10, 0, 0}));
      skip = &Object("Skip", {15, 0, 0});
      // The box stands exactly where its parent does, so its local position is zero. The
      // reparenting test relies on that.
      far = &Box(Object("Far", {15, 0, 0}, skip));
    });
  }
  static Vector3 Origin() { return {0, 0, 0}; }
  static Vector3 Right() { return {1, 0, 0}; }

  BoxCollider* trigger = nullptr;
  BoxCollider* glass = nullptr;
  BoxCollider* wall = nullptr;
  BoxCollider* far = nullptr;
  GameObject* skip = nullptr;
};

TEST_F(RaycastTest, NearestHitSkipsTheIgnoreRaycastLayer) {
  RaycastHit hit;
  // Two boxes are passed over for different reasons: Zone because triggers are ignored, Glass
  // because its layer is not in the default mask. That leaves the wall's near face at 10 - 0.5 =
  // 9.5.
  ASSERT_TRUE(Physics::Raycast(Origin(), Right(), hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // With no rigidbody, the hit's transform is the collider's own; for a collider of a body it is
  // the body's.
  EXPECT_EQ(hit.transform(), &wall->transform());
  // An explicit mask with layer 2 in it does see the glass.
  ASSERT_TRUE(Physics::Raycast(Origin(), Right(), hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, glass);
}

TEST_F(RaycastTest, TriggersAreHitUnlessLeftOut) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Origin(), Right(), hit));
  EXPECT_EQ(hit.collider, trigger);
  // The short call follows this global flag, so the same ray now passes through the zone.
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast(Origin(), Right(), hit));
  EXPECT_EQ(hit.collider, wall);
  // An explicit Collide wins over the global flag, which is still false here.
  ASSERT_TRUE(Physics::Raycast(Origin(), Right(), hit, 100, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, trigger);
}

TEST_F(RaycastTest, SkippedHierarchyAndLengthAndMask) {
  RaycastHit hit;
  // Starts beyond the wall's far face at 10.5, leaving Far as the only box ahead.
  ASSERT_TRUE(Physics::Raycast({12, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, far);
  // Naming the parent's transform leaves out the box on its child too, and nothing else lies
  // ahead.
  EXPECT_FALSE(Physics::Raycast({12, 0, 0}, Right(), hit, 100, Physics::kDefaultRaycastLayers,
                                QueryTriggerInteraction::UseGlobal, &skip->transform()));
  EXPECT_FALSE(Physics::Raycast(Origin(), Right(), 1.4f)) << "the zone starts at 1.5";
  EXPECT_TRUE(Physics::Raycast(Origin(), Right(), 1.6f));
  wall->gameObject().layer = 8;
  // The ray covers x from 6 to 11: it reaches the wall at 9.5 but not Far at 14.5, so only the
  // cleared bit 8 can make it miss.
  EXPECT_FALSE(Physics::Raycast({6, 0, 0}, Right(), 5, ~(1 << 8))) << "the layer is read when the ray is cast";
}

TEST_F(RaycastTest, RaycastAllListsEachColliderNearestFirst) {
  // Glass is missing from the list because the default mask leaves out its layer.
  std::vector<RaycastHit> hits = Physics::RaycastAll(Origin(), Right(), 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, trigger);
  EXPECT_EQ(hits[1].collider, wall);
  EXPECT_EQ(hits[2].collider, far);
  EXPECT_NEAR(hits[2].distance, 14.5f, 1e-3f);
  // Ignoring triggers removes Zone and the skipped hierarchy removes Far, so one hit is left of
  // the three.
  hits = Physics::RaycastAll(Origin(), Right(), 100, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                             &skip->transform());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, wall);
}

TEST_F(RaycastTest, DisabledAndNewCollidersAreSeenAtOnce) {
  // No step or sync runs in this test: enabling state and new colliders count at the very next
  // query, unlike moved transforms.
  wall->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, far);
  BoxCollider& added = Box(Object("Added", {8, 0, 0}));
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, &added);
}

TEST_F(RaycastTest, MovedCollidersAreSeenAfterSyncOrTheNextStep) {
  Steps(1);
  // At 20 the wall stands behind Far, so the nearest hit tells whether the move has been noticed:
  // wall if not, Far if so.
  wall->transform().SetPosition({20, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, wall) << "transform changes wait for the next step";
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, far);
  wall->transform().SetPosition({10, 0, 0});
  // With this flag on, the query itself picks up the pending move, without a step or an explicit
  // sync.
  Physics::autoSyncTransforms = true;
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, wall);
  Physics::autoSyncTransforms = false;
  // The flag is off again, so this time the step has to bring the move in.
  wall->transform().SetPosition({20, 0, 0});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, far);
}

TEST_F(RaycastTest, ColliderFollowsAParentMovedAfterManyStillSteps) {
  // Scenery left alone for a while is not looked at again until something above it moves.
  Steps(5);
  // An inactive object's collider is out of the queries, which makes Far the nearest box for the
  // rest of the test.
  wall->gameObject().SetActive(false);
  Steps(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, far);
  // Only the parent is written; the box follows to x = 30, its near face to 29.5.
  skip->transform().SetPosition({30, 0, 0});
  Steps(2);
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_NEAR(hit.point.x, 29.5f, 1e-3f) << "the parent's move carried the box along";
  skip->transform().Rotate({0, 0, 90}, Space::Self);
  // The quarter turn leaves a cube's extent along x as it was, but the scale makes its half size
  // 2, so the near face is at 30 - 2 = 28.
  skip->transform().SetLocalScale({4, 4, 4});
  Steps(2);
  ASSERT_TRUE(Physics::Raycast({6, 0, 0}, Right(), hit));
  EXPECT_NEAR(hit.point.x, 28.0f, 1e-3f) << "the parent's scale reached the box";
  // Keeping the local values drops the parent's turn and scale as well: a unit box at the origin,
  // with its near face at -0.5.
  far->transform().SetParent(nullptr, false);  // its local placement now stands in the world
  Steps(2);
  ASSERT_TRUE(Physics::Raycast({-6, 0, 0}, Right(), hit));
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
}

TEST_F(RaycastTest, MeaninglessRaysHitNothing) {
  // Each case spoils one input of a ray that would otherwise hit the zone: a direction without
  // length, a length that is not positive or not a number, or a part that is not finite.
  const struct {
    Vector3 origin, direction;
    float distance;
  } cases[] = {
      {Origin(), Vector3::zero(), 100},
      {Origin(), Right(), -1},
      {Origin(), Right(), 0},
      {Origin(), Right(), NAN},
      {{NAN, 0, 0}, Right(), 100},
      {Origin(), {INFINITY, 0, 0}, 100},
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.distance));
    EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.distance).empty());
  }
  EXPECT_TRUE(Physics::Raycast(Origin(), {5, 0, 0}, 100)) << "the direction need not be of unit length";
}

TEST_F(PhysicsTest, RayHitsTheRightChildOfABody) {
  Rigidbody* rb = nullptr;
  SphereCollider* front = nullptr;
  SphereCollider* back = nullptr;
  Build([&] {
    GameObject& bike = Object("Bike", {0, 0, 0});
    rb = &Body(bike, false);
    back = &Object("Back", {0, 0, -1}, &bike).AddComponent<SphereCollider>();
    front = &Object("Front", {0, 0, 1}, &bike).AddComponent<SphereCollider>();
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 1}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, front);
  // The collider found is the child's, while the rigidbody and the transform are those of the
  // parent that carries the body.
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform(), &rb->transform());
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 5, -1}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, back);
  // After the body moved, the children move with it.
  rb->SetVelocity({3, 0, 0});
  // Fifty steps make one second, so at 3 m/s the whole body stands at x = 3 and its old place is
  // empty.
  Steps(50);
  ASSERT_TRUE(Physics::Raycast({3, 5, 1}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, front);
  EXPECT_FALSE(Physics::Raycast({0, 5, 1}, Vector3::down(), 10));
}

TEST_F(PhysicsTest, RaysSeeTheFrontOfMeshTriangles) {
  MeshCollider* road = nullptr;
  Build([&] { road = &Ground(Object("Road", {0, 1, 0}), 5); });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 10, 2}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, road);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // The quad has two triangles, so either index is accepted; the test does not depend on how the
  // square is split.
  EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
  EXPECT_FALSE(Physics::Raycast({1, -10, 2}, Vector3::up(), 100)) << "the back of the road";
  // The flag is read when the ray is cast: the same upward ray that just missed now hits.
  Physics::queriesHitBackfaces = true;
  EXPECT_TRUE(Physics::Raycast({1, -10, 2}, Vector3::up(), 100));
}

}  // namespace
}  // namespace physics_test

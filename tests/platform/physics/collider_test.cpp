/*
 * Checks how colliders follow their objects: world bounds, mesh data that has to be refused, which
 * body a collider belongs to, access to fields as text, and a world that is full. A test builds
 * its scene inside Build, keeps pointers to the parts it needs and changes them afterwards. A new
 * scale, size, layer, parent or body mode is checked after Steps has run, while a pose set through
 * a body's text fields is checked with no step between. Results are read back through bounds,
 * rays, attachedRigidbody and the shared log.
 */
#include "physics_fixture.h"
#include "platform/physics/internal/simulation.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BoundsFollowSizeCentreAndScale) {
  BoxCollider* box = nullptr;
  SphereCollider* sphere = nullptr;
  CapsuleCollider* capsule = nullptr;
  MeshCollider* mesh = nullptr;
  Build([&] {
    GameObject& b = Object("Box", {1, 2, 3});
    b.transform().SetLocalScale({2, 1, 3});
    box = &Box(b, {1, 2, 1});
    box->center = {0, 1, 0};
    GameObject& s = Object("Ball", {0, 0, 0});
    s.transform().SetLocalScale({1, 3, 1});
    sphere = &s.AddComponent<SphereCollider>();
    GameObject& c = Object("Pill", {0, 0, 0});
    capsule = &c.AddComponent<CapsuleCollider>();
    capsule->direction = 0;
    GameObject& m = Object("Road", {0, 0, 0});
    // The negative z scale mirrors the mesh, yet its bounds must still come out with a positive
    // size: a 2 by 2 square becomes 4 by 2.
    m.transform().SetLocalScale({2, 1, -1});
    mesh = &Ground(m, 1);
  });
  // Points less than a millimetre apart count as equal, and used through EXPECT_PRED2 a failure
  // shows both vectors.
  auto near = [](const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-3f; };
  // The centre offset is scaled and added to the position: (1, 2, 3) + (0, 1, 0) gives (1, 3, 3).
  // The size is scaled per axis, so (1, 2, 1) by (2, 1, 3) gives (2, 2, 3).
  EXPECT_PRED2(near, box->bounds().center, Vector3(1, 3, 3));
  EXPECT_PRED2(near, box->bounds().size(), Vector3(2, 2, 3));
  EXPECT_PRED2(near, sphere->bounds().size(), Vector3(3, 3, 3)) << "a sphere takes its largest scale";
  // With direction 0 the capsule lies along x, so its length of 2 shows up there and its width of
  // 1 on the other two axes.
  EXPECT_PRED2(near, capsule->bounds().size(), Vector3(2, 1, 1));
  EXPECT_PRED2(near, mesh->bounds().size(), Vector3(4, 0, 2));
  // A scale changed at run time reshapes the collider at the next step.
  box->transform().SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_PRED2(near, box->bounds().size(), Vector3(1, 2, 1));
  // Steps with no field written skip the field checks; a write after them is still seen at
  // the next step, whether made in code or through the text form scripts use.
  Steps(3);
  box->size = {3, 2, 1};
  Steps(1);
  EXPECT_PRED2(near, box->bounds().size(), Vector3(3, 2, 1));
  Steps(3);
  ASSERT_TRUE(box->classInfo().FindField("center")->set(*box, "(0, 5, 0)"));
  Steps(1);
  // The object stands at y = 2 with scale 1, so a centre of 5 puts the box at 7.
  EXPECT_PRED2(near, box->bounds().center, Vector3(1, 7, 3));
  // So is a layer change: the default ray mask leaves layer 2 out.
  auto rayHitsBox = [&] {
    RaycastHit hit;
    // The ray runs along z at y = 7, well above the other colliders near the origin, and meets the
    // box's near face at z = 2.5.
    return Physics::Raycast({1, 7, -10}, {0, 0, 1}, hit, 100) && hit.collider == box;
  };
  EXPECT_TRUE(rayHitsBox());
  Steps(3);
  box->gameObject().layer = 2;
  Steps(1);
  EXPECT_FALSE(rayHitsBox());
  box->SetEnabled(false);
  // No step runs in between: a disabled collider reports an empty size at once.
  EXPECT_EQ(box->bounds().size(), Vector3::zero());
}

TEST_F(PhysicsTest, MirroredMeshStillFacesUp) {
  Build([&] {
    GameObject& m = Object("Road", {0, 0, 0});
    // Mirroring one axis reverses the winding of the triangles, which would turn their normals
    // downwards unless the collider makes up for it.
    m.transform().SetLocalScale({-1, 1, 1});
    Ground(m, 5);
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 1}, Vector3::down(), hit));
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, UnusableGeometryIsReportedAndLeftOut) {
  auto broken = [](std::vector<Vector3> v, std::vector<int32_t> t) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = std::move(v);
    m->triangles = std::move(t);
    return m;
  };
  // Each mesh is spoiled in one way, and message is the part of the log line that names that
  // fault. The order matters, as colliders[i] is matched with cases[i] below.
  const struct {
    const char* name;
    std::shared_ptr<CollisionMesh> mesh;
    const char* message;
  } cases[] = {
      {"NoMesh", nullptr, "no mesh set"},
      {"Empty", broken({}, {}), "has no triangles"},
      {"Ragged", broken({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), "2 triangle indices, not a multiple of 3"},
      {"OutOfRange", broken({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}), "triangle index 2 is 7, outside the 3 vertices"},
      {"Negative", broken({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}), "triangle index 1 is -1"},
      {"NotFinite", broken({{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}), "vertex 1 is not a finite point"},
  };
  std::vector<MeshCollider*> colliders;
  Build([&] {
    for (const auto& c : cases) {
      auto& m = Object(c.name, {0, 0, 0}).AddComponent<MeshCollider>();
      m.SetMesh(c.mesh);
      colliders.push_back(&m);
    }
  });
  // Two steps give a report made on every step the chance to appear twice, which the count below
  // would show.
  Steps(2);
  for (size_t i = 0; i < colliders.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FALSE(colliders[i]->simulated());
    EXPECT_TRUE(LogSink::Instance().Contains("MeshCollider on '" + std::string(cases[i].name) + "' is left out"));
    EXPECT_TRUE(LogSink::Instance().Contains(cases[i].message));
  }
  EXPECT_EQ(LogSink::Instance().Count("is left out"), colliders.size()) << "reported once, not every step";
  // Fixed data is picked up.
  colliders[0]->SetMesh(Quad(1));
  Steps(1);
  EXPECT_TRUE(colliders[0]->simulated());
}

TEST_F(PhysicsTest, MeshCanRideAKinematicBodyButNotAMovingOne) {
  Rigidbody* rb = nullptr;
  MeshCollider* deck = nullptr;
  Build([&] {
    GameObject& lift = Object("Lift", {0, 0, 0});
    rb = &Body(lift, false);
    rb->isKinematic = true;
    deck = &Ground(lift, 2);
    GameObject& crate = Object("Crate", {0, 1, 0});
    Box(crate);
    Body(crate);
  });
  Steps(30);
  EXPECT_TRUE(deck->simulated());
  // The unit crate rests with its centre half its height above the deck at y = 0.
  EXPECT_NEAR(GameObject::Find("Crate")->transform().position().y, 0.5f, 0.03f) << "stands on the lift's deck";
  for (int i = 0; i < 25; ++i) {  // lift it by a metre, the deck goes along
    rb->MovePosition(rb->position() + Vector3{0, 0.04f, 0});
    Steps(1);
  }
  RaycastHit hit;
  // At x = z = 1.5 the ray passes beside the crate, which reaches only 0.5 from the middle, and
  // still lands on the deck, which reaches 2.
  ASSERT_TRUE(Physics::Raycast({1.5f, 5, 1.5f}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, deck);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, rb);

  // Switching the body to a moving one makes the same mesh unusable, so the next step has to drop
  // it.
  rb->isKinematic = false;
  Steps(1);
  EXPECT_FALSE(deck->simulated());
  EXPECT_TRUE(LogSink::Instance().Contains("a MeshCollider can only move with a kinematic Rigidbody"));
}

TEST_F(PhysicsTest, ReparentingMovesAColliderIntoAndOutOfABody) {
  Rigidbody* rb = nullptr;
  GameObject* part = nullptr;
  Build([&] {
    GameObject& bike = Object("Bike", {0, 0, 0});
    Box(bike);
    rb = &Body(bike, false);
    part = &Object("Part", {0, 0, 3});
    Box(*part);
  });
  Collider* partCollider = part->GetComponent<Collider>();
  EXPECT_EQ(partCollider->attachedRigidbody(), nullptr);
  // The parent stands at the origin, so the part stays at z = 3 while its collider passes to the
  // body.
  part->transform().SetParent(&rb->transform());
  Steps(1);
  EXPECT_EQ(partCollider->attachedRigidbody(), rb);
  rb->SetVelocity({0, 0, 1});
  Steps(50);
  // Fifty steps at 1 m/s carry the part from z = 3 to 4, which makes a step 0.02 s.
  EXPECT_NEAR(part->transform().position().z, 4.0f, 1e-3f);
  RaycastHit hit;
  // The bike's own box is now around z = 1, so at z = 4 only the part can be hit.
  ASSERT_TRUE(Physics::Raycast({0, 5, 4}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, partCollider);
  part->transform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(partCollider->attachedRigidbody(), nullptr);
  // A layer number out of range is answered with false and logged.
  EXPECT_EQ(Physics::GetIgnoreLayerCollision(40, 0), false);
  EXPECT_TRUE(LogSink::Instance().Contains("layer 40 is outside 0 to 31"));
}

TEST_F(PhysicsTest, BodyAddedAtRunTimeTakesOverStaticColliders) {
  GameObject* crate = nullptr;
  Build([&] {
    crate = &Object("Crate", {0, 5, 0});
    Box(*crate);
    Object("Lid", {0, 5.6f, 0}, crate).AddComponent<SphereCollider>().radius = 0.1f;
  });
  Steps(5);
  // Without a body nothing falls, so the later drop can only come from the Rigidbody added below.
  EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);
  Rigidbody& rb = crate->AddComponent<Rigidbody>();
  Steps(25);
  EXPECT_LT(crate->transform().position().y, 4.0f);
  // The search covers the crate and its child, so the lid's collider must have gone over to the
  // new body too.
  for (Collider* c : crate->GetComponentsInChildren<Collider>()) EXPECT_EQ(c->attachedRigidbody(), &rb);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Lid");
  // The lid's centre is 0.6 above the crate's and its radius is 0.1, so its top is 0.7 above.
  EXPECT_NEAR(hit.point.y, crate->transform().position().y + 0.7f, 0.02f) << "the lid moved with the body";
}

TEST_F(PhysicsTest, FieldsAreReachableByName) {
  Rigidbody* rb = nullptr;
  BoxCollider* box = nullptr;
  Build([&] {
    GameObject& o = Object("Bike", {0, 0, 0});
    box = &Box(o);
    rb = &Body(o, false);
  });
  const ClassInfo& body = rb->classInfo();
  ASSERT_NE(body.FindField("drag"), nullptr);
  EXPECT_TRUE(body.FindField("drag")->set(*rb, "100"));
  EXPECT_EQ(rb->drag, 100.0f);
  EXPECT_TRUE(body.FindField("velocity")->set(*rb, "(1, 2, 3)"));
  EXPECT_EQ(rb->velocity(), Vector3(1, 2, 3));
  // A script places a body: its pose moves at once, a bad value changes nothing.
  EXPECT_TRUE(body.FindField("position")->set(*rb, "(5, 1, -2)"));
  EXPECT_EQ(rb->transform().position(), Vector3(5, 1, -2));
  EXPECT_TRUE(body.FindField("eulerAngles")->set(*rb, "(0, 90, 0)"));
  // A quarter turn about y swings forward from +z to +x.
  EXPECT_NEAR(rb->transform().forward().x, 1.0f, 1e-5f);
  EXPECT_FALSE(body.FindField("position")->set(*rb, "(5, nan, 1)"));
  EXPECT_FALSE(body.FindField("position")->set(*rb, "here"));
  // Neither rejected text may leave a partial write: x is 5 in both poses, but z would have become
  // 1 instead of -2.
  EXPECT_EQ(rb->position(), Vector3(5, 1, -2));
  EXPECT_TRUE(rb->CallOperation("Sleep"));
  EXPECT_EQ(body.FindField("sleeping")->get(*rb), "true");
  const ClassInfo& collider = box->classInfo();
  EXPECT_TRUE(collider.FindField("isTrigger")->set(*box, "true"));
  EXPECT_TRUE(box->isTrigger);
  EXPECT_TRUE(collider.FindField("size")->set(*box, "(2, 2, 2)"));
  EXPECT_EQ(collider.FindField("attachedRigidbody")->get(*box), "Bike");
}

TEST_F(PhysicsTest, CollidersPastTheWorldsRoomWaitForItAndAreReportedOnce) {
  // A world made with room for 8, filled with boxes 2 m apart along x, one more than that.
  const int room = 8;
  // The capacity is shared by all broadphases, so it is lowered just for the Build that makes this
  // world and put back straight after, leaving later tests their usual room.
  const unsigned normal = physics_internal::Broadphase::capacity;
  physics_internal::Broadphase::capacity = room;
  GameObject* first = nullptr;
  Build([&] {
    // The loop includes room itself, so nine boxes are made, at x = 0 to 16.
    for (int i = 0; i <= room; ++i) {
      GameObject& o = Object("Box", {2.0f * static_cast<float>(i), 0, 0});
      Box(o);
      if (!first) first = &o;
    }
  });
  physics_internal::Broadphase::capacity = normal;
  Steps(1);
  // The box before the last ends at x = 14.5, so a ray down at 16 can meet only the ninth.
  const Vector3 aboveLast{2.0f * static_cast<float>(room), 5, 0};
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(aboveLast, Vector3::down(), hit, 10)) << "the box past the room is not in the world";
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10));
  Steps(3);
  EXPECT_EQ(LogSink::Instance().Count("holds at most"), 1);
  // Removing the box at x = 0 frees one place, which the waiting box must take without being
  // touched itself.
  GameObject::Destroy(first);
  Steps(2);
  EXPECT_TRUE(Physics::Raycast(aboveLast, Vector3::down(), hit, 10)) << "it comes in once there is room";
}

}  // namespace
}  // namespace physics_test

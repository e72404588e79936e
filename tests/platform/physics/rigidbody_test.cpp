/*
 * Steps rigidbodies through small scenes and compares their motion with values worked out by hand:
 * resting heights, free fall, drag, pushes and turns. Since a step is 0.02 s, fifty of them make
 * one second, and most expected numbers follow from that. Calls on a body or its transform are
 * made between steps; some show at once, others only after the next step, and the tests pin down
 * which. Later tests cover bodies in hierarchies, scaled time, repeatable runs and input that is
 * not finite.
 */
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// The crate is a unit cube, so at rest on the road at height 0 its centre is at 0.5. The small
// tolerance allows for contact that is not exact.
TEST_F(PhysicsTest, BoxDroppedOnMeshComesToRestOnIt) {
  Rigidbody* rb = nullptr;
  Build([&] {
    Ground(Object("Road", {0, 0, 0}));
    GameObject& box = Object("Crate", {0, 3, 0});
    Box(box);
    rb = &Body(box);
  });
  Steps(50);
  EXPECT_LT(rb->position().y, 2.0f) << "falling";
  // Four more seconds let the bounce and the remaining speed die out before rest and sleep are
  // checked.
  Steps(200);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(rb->position().x, 0.0f, 0.01f);
  EXPECT_TRUE(rb->IsSleeping()) << "a resting body goes to sleep";
  // A push wakes it.
  rb->AddForce({0, 500, 0});
  Steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(rb->velocity().y, 1.0f);
}

// A floor of many small triangles rides like one flat plane: the seams between triangles
// (corrected at their inner edges) do not catch a sled that slides freely over a plain quad.
TEST_F(PhysicsTest, ASledSlidesOverTriangleSeamsAsOverOneQuad) {
  // Builds 41 by 41 vertices and 3200 triangles over the same 20 m square as Quad(10), so the two
  // floors differ only in their seams.
  auto grid = std::make_shared<CollisionMesh>();
  constexpr int kCells = 40;  // 0.5 m cells, 20 m across
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i)
      grid->vertices.push_back({static_cast<float>(i) * 0.5f - 10, 0, static_cast<float>(j) * 0.5f - 10});
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      // Here x runs fastest: i = 1, j = 2 gives a = 83, b = 84, c = 124, d = 125. The corners are
      // ordered so that both triangles face up, and the shared diagonal goes from b to c.
      const int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
      grid->triangles.insert(grid->triangles.end(), {a, c, b, b, c, d});
    }
  Rigidbody* sleds[2] = {};
  Build([&] {
    // The plain quad far off to one side: the sleds never meet.
    const std::shared_ptr<CollisionMesh> floors[2] = {grid, Quad(10)};
    for (int k = 0; k < 2; ++k) {
      // The floor centres are 100 m apart and each floor reaches 10 m to either side, which leaves
      // an 80 m gap.
      const float x = 100.0f * static_cast<float>(k);
      auto& ground = Object("Floor", {x, 0, 0}).AddComponent<MeshCollider>();
      ground.SetMesh(floors[k]);
      // Floor and sled both have no friction, so any speed lost over the grid comes from its
      // seams.
      ground.friction = 0;
      // Half the sled's height of 0.5 puts its underside on the floor from the start.
      GameObject& sled = Object("Sled", {x - 8, 0.25f, -6});
      Box(sled, {0.6f, 0.5f, 0.6f}).friction = 0;
      sleds[k] = &Body(sled);
    }
  });
  // Contact settles before the start positions are taken, so only the slide itself is measured.
  Steps(10);
  Vector3 start[2];
  for (int k = 0; k < 2; ++k) {
    start[k] = sleds[k]->position();
    sleds[k]->SetVelocity({6, 0, 4});  // across the cell edges and the diagonals
  }
  // Two seconds at (6, 4) move a free sled by 12 and 8, about 14.4 m, to around x = 4, z = 2 on
  // its floor, so it never runs off the edge.
  Steps(100);
  const float overGrid = (sleds[0]->position() - start[0]).magnitude();
  const float overQuad = (sleds[1]->position() - start[1]).magnitude();
  EXPECT_GT(overQuad, 12.0f) << "slides freely on the quad";
  // The grid may cost a fifth of the distance at most; a sled caught on a seam would fall well
  // short.
  EXPECT_GT(overGrid, 0.8f * overQuad);
}

// v <- v * max(0, 1 - drag * dt) each step, gravity added first.
TEST_F(PhysicsTest, DragFollowsTheStepFormula) {
  for (float drag : {0.0f, 0.05f, 1.0f, 10.0f, 100.0f}) {
    SCOPED_TRACE(drag);
    Rigidbody* rb = nullptr;
    Build([&] {
      // High up with no floor in the scene, so nothing but gravity and drag acts on the ball.
      GameObject& o = Object("Ball", {0, 100, 0});
      o.AddComponent<SphereCollider>();
      rb = &Body(o);
      rb->drag = drag;
    });
    float v = 0, y = 100;
    for (int i = 0; i < 50; ++i) {
      // The order matters: gravity first, then drag, and then the position moves with the new
      // speed. With drag 1 the first step gives v = -0.1962 * 0.98 = -0.1923 and y = 99.9962. From
      // drag 50 up the factor is 0, never negative, so drag cannot turn the ball around.
      v = (v - 9.81f * 0.02f) * std::max(0.0f, 1 - drag * 0.02f);
      y += v * 0.02f;
    }
    Steps(50);
    EXPECT_NEAR(rb->velocity().y, v, 1e-4f);
    EXPECT_NEAR(rb->position().y, y, 1e-3f);
    if (drag >= 50) {
      // Exact equality is fair here, as the speed is multiplied by 0 before it can move the body.
      EXPECT_EQ(rb->position().y, 100.0f) << "drag 100 holds the body still";
    }
  }
}

struct ModeCase {
  ForceMode mode;
  float expectedVx;  // after one step, mass 2, push 4 along x, no gravity
  bool immediate;    // the velocity changes at the call
};

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  const ModeCase cases[] = {
      {ForceMode::Impulse, 2.0f, true},            // 4 / 2
      {ForceMode::VelocityChange, 4.0f, true},     // 4
      {ForceMode::Force, 0.04f, false},            // 4 / 2 * 0.02
      {ForceMode::Acceleration, 0.08f, false},     // 4 * 0.02
  };
  // The scene is rebuilt for each mode, so no speed is left over from the one before.
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = nullptr;
    Build([&] {
      GameObject& o = Object("Puck", {0, 0, 0});
      Box(o);
      rb = &Body(o, false);
      rb->mass = 2;
    });
    Steps(1);
    rb->AddForce({4, 0, 0}, c.mode);
    // Impulse and VelocityChange already show their full effect. Force and Acceleration still read
    // 0, since they wait for the step that gives them a duration.
    EXPECT_NEAR(rb->velocity().x, c.immediate ? c.expectedVx : 0.0f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-5f);
    Steps(1);
    // A force that was not cleared after its step would have doubled the speed by now.
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-5f) << "a force lasts one step";
  }
}

TEST_F(PhysicsTest, RelativeForceAndTorqueFollowTheEngineAxes) {
  Rigidbody* rb = nullptr;
  Build([&] {
    GameObject& o = Object("Bike", {0, 0, 0});
    o.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    Box(o);
    rb = &Body(o, false);
    // Without this, drag would slow the turn and the angle after one second could not be compared
    // with 1 radian.
    rb->angularDrag = 0;
  });
  // The body's own z axis points along world +x, so a push of 3 along it must show up in x.
  // VelocityChange acts at the call, so no step is needed.
  rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-5f);

  rb->SetVelocity(Vector3::zero());
  // Clears the 90 degree yaw, so the angle measured below starts from zero.
  rb->SetRotation(Quaternion::identity());
  rb->AddTorque({0, 1, 0}, ForceMode::VelocityChange);  // 1 rad/s of positive yaw
  // One second at 1 rad/s turns the body by 1 radian, or 57.2958 degrees, and forward becomes (sin
  // 1, 0, cos 1), about (0.84, 0, 0.54).
  Steps(50);
  Vector3 f = rb->transform().forward();
  EXPECT_NEAR(f.x, std::sin(1.0f), 0.01f) << "positive yaw turns +z toward +x";
  EXPECT_NEAR(f.z, std::cos(1.0f), 0.01f);
  EXPECT_NEAR(rb->transform().eulerAngles().y, 57.2958f, 0.5f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
  Rigidbody* rb = nullptr;
  Build([&] {
    GameObject& o = Object("Slider", {0, 5, 0});
    Box(o);
    rb = &Body(o);
    // Leaves x and z free to move. Gravity stays on, so the frozen y is put to the test in every
    // step.
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  });
  rb->SetVelocity({1, 0, 0});
  rb->SetAngularVelocity({2, 2, 2});
  // Half a second at 1 m/s gives x = 0.5, while the spin of 2 on each axis must not turn the body
  // at all.
  Steps(25);
  EXPECT_FLOAT_EQ(rb->position().y, 5.0f);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-3f);
  EXPECT_EQ(rb->rotation(), Quaternion::identity());
}

TEST_F(PhysicsTest, GameCodeMovingTheTransformMovesTheBody) {
  Rigidbody* rb = nullptr;
  Build([&] {
    Ground(Object("Road", {0, 0, 0}));
    GameObject& o = Object("Bike", {0, 0.5f, 0});
    Box(o);
    rb = &Body(o);
  });
  Steps(10);
  rb->transform().SetPosition({5, 4, 0});  // as the race controller places a bike
  // The step takes over the new placement and then applies gravity, so y drops by 9.81 * 0.02 *
  // 0.02, about 0.004, below 4.
  Steps(1);
  EXPECT_NEAR(rb->position().x, 5.0f, 1e-4f);
  EXPECT_LT(rb->position().y, 4.0f);
  EXPECT_GT(rb->position().y, 3.9f) << "falls from where it was put, not from where it was";
  // Physics::gravity is read each step.
  Physics::gravity = Vector3::zero();
  // Removing gravity stops the acceleration but not the speed already gained, so the velocity has
  // to be cleared too.
  rb->SetVelocity(Vector3::zero());
  float y = rb->position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(rb->position().y, y);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesWithMovePosition) {
  Rigidbody* pusher = nullptr;
  Rigidbody* crate = nullptr;
  Build([&] {
    Ground(Object("Road", {0, 0, 0}));
    GameObject& k = Object("Pusher", {-3, 0.5f, 0});
    Box(k);
    pusher = &Body(k);
    pusher->isKinematic = true;
    GameObject& c = Object("Crate", {0, 0.5f, 0});
    Box(c);
    crate = &Body(c);
  });
  // Gravity is left on for the pusher, so that its staying at 0.5 proves something.
  Steps(5);
  EXPECT_NEAR(pusher->position().y, 0.5f, 1e-6f) << "gravity does not move a kinematic body";
  pusher->AddForce({0, 1000, 0});
  Steps(1);
  EXPECT_NEAR(pusher->position().y, 0.5f, 1e-6f) << "forces do not move it either";
  for (int i = 0; i < 60; ++i) {
    // Each target is measured from the current position, so every move is followed by a step that
    // carries it out. Sixty moves of 0.05 add up to 3 m, from x = -3 to 0.
    pusher->MovePosition(pusher->position() + Vector3{0.05f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->position().x, 0.0f, 1e-4f);
  // The pusher's front face ends at 0.5 and the crate is half a metre deep on that side, so its
  // centre must be near 1.0 or beyond.
  EXPECT_GT(crate->position().x, 0.9f) << "the sweep pushed the crate along";
}

TEST_F(PhysicsTest, SwitchingKinematicOffAndOn) {
  Rigidbody* rb = nullptr;
  Build([&] {
    GameObject& o = Object("Bike", {0, 10, 0});
    Box(o);
    rb = &Body(o);
    rb->isKinematic = true;  // frozen at the start line
  });
  Steps(20);
  EXPECT_FLOAT_EQ(rb->position().y, 10.0f);
  rb->isKinematic = false;
  Steps(20);
  // The formula gives a fall of 0.785 m. Adding speed before moving, 20 steps fall 9.81 * 0.0004 *
  // 210 = 0.824 m, and the tolerance covers that gap of 0.039.
  EXPECT_NEAR(rb->position().y, 10.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f) << "0.4 s of free fall";
  rb->isKinematic = true;
  float y = rb->position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(rb->position().y, y);
  // Turning kinematic on again also drops the falling speed, so it does not come back as a stored
  // velocity.
  EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBody) {
  Rigidbody* rb = nullptr;
  Build([&] {
    Ground(Object("Road", {0, 0, 0}));
    GameObject& bike = Object("Bike", {0, 2, 0});
    // The body's object has no collider of its own; its shape comes entirely from the two spheres
    // on its children.
    rb = &Body(bike);
    GameObject& front = Object("Front", {0, 2, 1}, &bike);
    front.AddComponent<SphereCollider>().radius = 0.5f;
    GameObject& back = Object("Back", {0, 2, -1}, &bike);
    back.AddComponent<SphereCollider>().radius = 0.5f;
  });
  // The link from collider to parent body can already be read before the first step.
  EXPECT_EQ(rb->gameObject().transform().Find("Front")->gameObject().GetComponent<SphereCollider>()->attachedRigidbody(), rb);
  // Two equal spheres at z = 1 and z = -1 balance at 0.
  EXPECT_NEAR(rb->centerOfMass().z, 0.0f, 1e-5f) << "volume-weighted centre of the two wheels";
  Steps(150);
  // Rests on both wheels: the body's origin sits one radius above the road, level.
  EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 0.0f, 1.0f);
  // The child's transform has followed the body down, although only the body is simulated.
  EXPECT_NEAR(rb->transform().Find("Front")->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, CentreOfMassCanBeSetAndMovesWhereForcesAct) {
  Rigidbody* rb = nullptr;
  Build([&] {
    GameObject& o = Object("Bike", {0, 0, 0});
    Box(o, {1, 1, 4});
    rb = &Body(o, false);
    rb->angularDrag = 0;
  });
  // Set in the body's own space. The body sits unrotated at the origin, so the world value after
  // the step is the same.
  rb->SetCenterOfMass({0, 0, 1});
  Steps(1);
  EXPECT_EQ(rb->centerOfMass(), Vector3(0, 0, 1));
  EXPECT_NEAR(rb->worldCenterOfMass().z, 1.0f, 1e-5f);
  // A push through the centre of mass does not turn the body.
  rb->AddForceAtPosition({100, 0, 0}, rb->worldCenterOfMass());
  // The push has no lever arm about the centre of mass, so the body gains speed along x but no
  // spin.
  Steps(10);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
  // One metre further along z, the same push has a lever arm and turns the body about y.
  rb->AddForceAtPosition({100, 0, 0}, rb->worldCenterOfMass() + Vector3{0, 0, 1});
  Steps(1);
  EXPECT_GT(std::fabs(rb->angularVelocity().y), 0.1f);
  rb->ResetCenterOfMass();
  Steps(1);
  // The centre goes back to the one worked out from the box. It is a local value, so the body's
  // travel and turn meanwhile do not matter.
  EXPECT_NEAR(rb->centerOfMass().z, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, BodyUnderAMovingBodyKeepsItsOwnMotion) {
  Rigidbody* parent = nullptr;
  Rigidbody* rider = nullptr;
  Build([&] {
    GameObject& bike = Object("Bike", {0, 10, 0});
    Box(bike);
    parent = &Body(bike, false);
    // A child in the hierarchy, but with a body of its own, so its sphere does not become part of
    // the bike's shape.
    GameObject& r = Object("Rider", {0, 12, 0}, &bike);
    r.AddComponent<SphereCollider>().radius = 0.3f;
    rider = &Body(r, false);
  });
  parent->SetVelocity({5, 0, 0});
  rider->SetVelocity({0, 0, 2});
  // In one second the parent travels 5 m along x. Its transform would take the child along by the
  // same amount, yet the rider must show only its own 2 m along z.
  Steps(50);
  EXPECT_NEAR(parent->position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(rider->position().x, 0.0f, 1e-3f) << "not dragged along by its parent's writes";
  EXPECT_NEAR(rider->position().z, 2.0f, 1e-3f);
  EXPECT_NEAR(rider->position().y, 12.0f, 1e-3f);
}

TEST_F(PhysicsTest, TimeScaleSlowsAndStopsTheSimulation) {
  // Every run gets its own world and clock, so part of a step left over from one run cannot leak
  // into the next.
  auto run = [](float scale, int frames) {
    World w(std::make_unique<SimulatedClock>(0.02));
    Rigidbody* rb = nullptr;
    w.BuildScene("fall", [&](Scene&) {
      GameObject& o = GameObject::Create("Ball");
      o.transform().SetPosition({0, 50, 0});
      o.AddComponent<SphereCollider>();
      rb = &o.AddComponent<Rigidbody>();
    });
    Time::timeScale = scale;
    w.RunFrames(frames);
    // The height is copied out while the world is still alive; the body's pointer is of no use
    // after the run.
    return rb->position().y;
  };
  float oneStep = run(1, 1);
  EXPECT_LT(oneStep, 50.0f);
  EXPECT_FLOAT_EQ(run(0, 200), 50.0f);
  // 99 frames of 0.02 s at scale 0.01 add up to 0.0198 s, just under one step of 0.02; the
  // hundredth frame completes it.
  EXPECT_FLOAT_EQ(run(0.01f, 99), 50.0f) << "not yet a whole step of game time";
  EXPECT_FLOAT_EQ(run(0.01f, 100), oneStep) << "a hundred frames make one step";
}

// The second run reloads the scene in the same world, as a replay does.
TEST_F(PhysicsTest, TwoRunsGiveIdenticalPositions) {
  // Returns the final placement of each body as plain numbers, so they can outlive the scene,
  // which the next run replaces.
  auto run = [&] {
    std::vector<Rigidbody*> bodies;
    Build([&] {
      Ground(Object("Road", {0, 0, 0}));
      for (int i = 0; i < 6; ++i) {
        // The crates are stacked with small offsets and tilts, so they tumble and touch one
        // another. Contacts are where a difference in order would show.
        GameObject& o = Object("Crate" + std::to_string(i), {0.3f * (i % 2), 1.0f + 1.1f * i, 0.2f * (i % 3)});
        o.transform().SetEulerAngles({7.0f * i, 13.0f * i, 3.0f * i});
        if (i % 2) Box(o);
        else o.AddComponent<CapsuleCollider>().direction = i % 3;
        bodies.push_back(&Body(o));
      }
    });
    bodies[0]->AddForce({50, 0, 20}, ForceMode::Impulse);
    Steps(200);
    std::vector<float> out;
    for (Rigidbody* rb : bodies) {
      Vector3 p = rb->position();
      Quaternion q = rb->rotation();
      // Seven numbers for each of six bodies, in creation order, so equal indexes in both runs
      // mean the same value.
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  std::vector<float> first = run();
  std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Compared exactly, with no tolerance: a small difference in one contact would grow over 200
  // steps.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithAMessage) {
  Rigidbody* rb = nullptr;
  Build([&] {
    GameObject& o = Object("Bike", {0, 0, 0});
    Box(o);
    rb = &Body(o, false);
    rb->mass = -3;
  });
  Steps(1);
  // The bad mass is reported by the time a step has run; it is written as a plain field.
  EXPECT_TRUE(LogSink::Instance().Contains("has mass -3"));
  rb->SetVelocity({NAN, 0, 0});
  rb->AddForce({INFINITY, 0, 0});
  // No step lies between the bad calls and this check, so the velocity setter reports at once.
  EXPECT_TRUE(LogSink::Instance().Contains("Rigidbody.velocity on 'Bike' was given"));
  Steps(2);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  // Neither the refused velocity nor the refused force has moved the body from where it was built.
  EXPECT_EQ(rb->position(), Vector3::zero());

  // A transform set to NaN is reported and leaves the physics world untouched.
  GameObject& wall = Object("Wall", {0, 0, 5});
  Box(wall);
  // Gives the wall one step with a valid placement, which the bad write below must not replace.
  Steps(1);
  rb->transform().SetPosition({NAN, 0, 0});
  wall.transform().SetPosition({0, INFINITY, 0});
  Steps(2);
  EXPECT_TRUE(LogSink::Instance().Contains("The transform of 'Bike' is not a finite placement"));
  EXPECT_TRUE(LogSink::Instance().Contains("The transform of 'Wall' is not a finite placement"));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10)) << "the wall is still where it was";
  // Unlike the two above, this body has no earlier valid placement to fall back on, so it stays
  // out of the simulation.
  GameObject& lost = Object("Lost", {NAN, 0, 0});
  Box(lost);
  Body(lost);
  Steps(1);
  EXPECT_TRUE(LogSink::Instance().Contains("Rigidbody on 'Lost' is left out of the physics world"));
  // A finite position is enough to bring the body in; it then falls from 50 under gravity.
  lost.transform().SetPosition({0, 50, 0});
  Steps(2);
  EXPECT_LT(lost.transform().position().y, 50.0f) << "simulated once it is placed";
  GameObject& stray = Object("Stray", {0, NAN, 0});
  // The same rule for a collider without a body, where simulated() shows directly whether it is
  // in.
  BoxCollider& strayBox = Box(stray);
  Steps(1);
  EXPECT_FALSE(strayBox.simulated());
  EXPECT_TRUE(LogSink::Instance().Contains("BoxCollider on 'Stray' is left out of the physics world: its transform"));
  stray.transform().SetPosition({0, 0, -5});
  Steps(1);
  EXPECT_TRUE(strayBox.simulated());
}

}  // namespace
}  // namespace physics_test

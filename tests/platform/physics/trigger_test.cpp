/*
 * Runs small scenes for a counted number of physics steps and compares what recorders on the
 * objects heard with what the geometry predicts. A scene is set up inside Build, Steps moves it
 * on, and the logs then hold "enter", "stay", "exit" or "hit" with the other object's name; Folded
 * shows a run of equal events as one, Count gives their number. Expected counts rest on a step of
 * 0.02 s, so 10 m/s is 0.2 m a step. Trigger tests share a gate and a rider through two log
 * pointers; collision tests build their own scenes.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A gate trigger at x = 5 and a body sliding through it along x without gravity.
class TriggerTest : public PhysicsTest {
 protected:
  // Call inside Build, once per scene, since it also points gateLog at the new gate's recorder.
  // The gate fills x from 4.5 to 5.5 and reaches 2 m from its centre in y and z. It has no body,
  // so a pair with it needs one on the other side.
  void MakeGate() {
    GameObject& gate = Object("Gate", {5, 0, 0});
    Box(gate, {1, 4, 4}, true);
    gateLog = &gate.AddComponent<Recorder>();
  }
  // The box goes on the same object as the body, so the events name "Bike". Replaces bikeLog, so a
  // second rider in one scene would hide the first one's log. The returned body lets a test change
  // it further, for instance to kinematic.
  Rigidbody& MakeRider(const Vector3& at, const Vector3& velocity) {
    GameObject& bike = Object("Bike", at);
    Box(bike);
    bikeLog = &bike.AddComponent<Recorder>();
    Rigidbody& rb = Body(bike, false);
    rb.SetVelocity(velocity);
    return rb;
  }
  // Both point at components of the current scene's objects. They must be set again in each Build,
  // by the helpers or by the test itself.
  Recorder* gateLog = nullptr;
  Recorder* bikeLog = nullptr;
};

// Touches go only to the hooks a class overrides; a subclass that is not declared as a
// component of its own hears everything, as its overrides cannot be seen.
class EnterOnly : public Component {
  ENGINE_COMPONENT(EnterOnly)
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};
// The class record is made on the first call and the same one is returned from then on. It is
// built from EnterOnly itself, which lets the overridden hooks be told apart.
const engine::ClassInfo& EnterOnly::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<EnterOnly>("EnterOnly");
  return info;
}
class ExitToo : public EnterOnly {
 public:
  int exits = 0;
  void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(TriggerTest, TouchesReachTheHooksEachClassOverrides) {
  EnterOnly* enterOnly = nullptr;
  ExitToo* exitToo = nullptr;
  Build([&] {
    MakeGate();
    MakeRider({0, 0, 0}, {10, 0, 0});
    GameObject& gate = gateLog->gameObject();
    enterOnly = &gate.AddComponent<EnterOnly>();
    exitToo = &gate.AddComponent<ExitToo>();
  });
  // Exact equality matters here: a wider mask would still count one enter below, but would mean
  // calls to hooks that EnterOnly does not have. ExitToo gets the full mask though it overrides
  // just two hooks.
  EXPECT_EQ(enterOnly->contactHookMask(), kHookTriggerEnter);
  EXPECT_EQ(exitToo->contactHookMask(), kAllContactHooks);
  // 100 steps carry the rider 20 m, well past x = 6 where it leaves the gate, so the exit is
  // certain to be in the log.
  Steps(100);
  EXPECT_EQ(enterOnly->enters, 1);
  EXPECT_EQ(exitToo->enters, 1);
  EXPECT_EQ(exitToo->exits, 1);
}

TEST_F(TriggerTest, BodyPassingThroughGetsEnterStayExitInOrder) {
  Build([&] {
    MakeGate();
    MakeRider({0, 0, 0}, {10, 0, 0});
  });
  Steps(100);
  EXPECT_EQ(gateLog->Folded(), (std::vector<std::string>{"enter Bike", "stay Bike", "exit Bike"}));
  EXPECT_EQ(bikeLog->Folded(), (std::vector<std::string>{"enter Gate", "stay Gate", "exit Gate"}));
  // Overlap lasts while |x - 5| < 1 (half sizes 0.5 + 0.5), 0.2 m per step: about 10 steps.
  EXPECT_GE(gateLog->Count("stay Bike"), 8);
  // Places strictly inside are x = 4.2 to 5.8, nine steps; the first sends the enter, leaving 8
  // stays. Rounding at exactly 4.0 and 6.0 can add up to two more, hence the range.
  EXPECT_LE(gateLog->Count("stay Bike"), 10);
}

TEST_F(TriggerTest, EnterComesOnTheStepTheBodyArrives) {
  Rigidbody* rb = nullptr;
  Build([&] {
    MakeGate();
    rb = &MakeRider({3.5f, 0, 0}, {10, 0, 0});  // reaches the gate (x > 4) after the first step
  });
  // Two steps of 0.2 m bring 3.5 to 3.9, still short of 4; the third reaches 4.1 and must send the
  // enter in that same step, not one later.
  Steps(2);
  EXPECT_NEAR(rb->position().x, 3.9f, 1e-4f);
  EXPECT_TRUE(gateLog->events.empty()) << "the boxes overlap from x > 4";
  Steps(1);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter Bike"})) << "where the body is after the step";
}

TEST_F(TriggerTest, ChildColliderEventsReachTheBodysObject) {
  Recorder* wheelLog = nullptr;
  Build([&] {
    MakeGate();
    GameObject& bike = Object("Bike", {0, 0, 0});
    bikeLog = &bike.AddComponent<Recorder>();
    // The bike has no collider of its own. The wheel's sphere belongs to the body above it, which
    // is how the bike's recorder comes to hear the gate.
    Body(bike, false).SetVelocity({10, 0, 0});
    GameObject& wheel = Object("Wheel", {0, 0, 0}, &bike);
    wheel.AddComponent<SphereCollider>();
    wheelLog = &wheel.AddComponent<Recorder>();
  });
  // As in the engines the game was made for, a disabled component still hears its object's
  // physics events; only inactive objects do not.
  wheelLog->SetEnabled(false);
  Steps(100);
  EXPECT_EQ(bikeLog->Folded(), (std::vector<std::string>{"enter Gate", "stay Gate", "exit Gate"}));
  EXPECT_EQ(wheelLog->Folded(), bikeLog->Folded());
  ASSERT_FALSE(gateLog->others.empty());
  Collider& other = *gateLog->others.front();
  // The gate is handed the collider that touched it, not the body's object. Code that wants the
  // bike has to go through attachedRigidbody or the root.
  EXPECT_EQ(other.gameObject().name(), "Wheel");
  EXPECT_EQ(other.attachedRigidbody(), bikeLog->gameObject().GetComponent<Rigidbody>());
  EXPECT_EQ(&other.transform().root(), &bikeLog->transform());
}

// A bike whose rider carries a trigger of its own (the kick receiver) is two colliders in
// the gate: enters and exits come per collider, a stay once a step per trigger and body.
TEST_F(TriggerTest, BodyWithATriggerChildHearsOneStayAStep) {
  Build([&] {
    MakeGate();
    MakeRider({0, 0, 0}, {10, 0, 0});
    GameObject& receiver = Object("KickReciever", {0, 0, 0}, &bikeLog->gameObject());
    Box(receiver, {0.8f, 0.8f, 0.8f}, true);
  });
  Steps(100);
  // The receiver overlaps the gate while |x - 5| < 0.9: 0.2 m a step, 8 or 9 steps; the
  // bike's box 10 or so. Each step inside counts once whichever collider is in.
  EXPECT_EQ(bikeLog->Count("enter Gate"), 2);
  EXPECT_EQ(bikeLog->Count("exit Gate"), 2);
  // Either collider may be the one the gate is told of, so both names are added up.
  EXPECT_EQ(gateLog->Count("enter Bike") + gateLog->Count("enter KickReciever"), 2);
  const int bikeStays = bikeLog->Count("stay Gate");
  const int gateStays = gateLog->Count("stay Bike") + gateLog->Count("stay KickReciever");
  EXPECT_GE(bikeStays, 8);
  EXPECT_LE(bikeStays, 10);
  // Two colliders inside at once must not double the stays. Counting per collider would give about
  // 16 to 19 here.
  EXPECT_EQ(gateStays, bikeStays);
}

// Who listens on an object is worked out once and kept while the object's components stay
// the same: one added later hears from the next step on, one destroyed hears no more.
TEST_F(TriggerTest, ListenersAddedOrDestroyedLaterAreHeardOrNot) {
  Build([&] {
    MakeGate();
    // At x = 5 with no speed the rider sits in the gate throughout, so after the first step each
    // further one brings a stay.
    MakeRider({5, 0, 0}, {0, 0, 0});
  });
  Steps(3);
  GameObject& bike = bikeLog->gameObject();
  Recorder& late = bike.AddComponent<Recorder>();
  Steps(3);
  // The late recorder hears stays without an enter, because the overlap began before it was added.
  // Three steps give exactly three, so none is missed while the listener list is renewed.
  EXPECT_EQ(late.Count("stay Gate"), 3);
  Recorder* first = bikeLog;
  const int before = first->Count("stay Gate");
  GameObject::Destroy(first);
  Steps(3);
  EXPECT_EQ(late.Count("stay Gate"), 6);
  EXPECT_LE(first->Count("stay Gate"), before + 1) << "at most the step of the frame it was destroyed in";
}

TEST_F(TriggerTest, TriggerOnTheBodyReportsStaticSolidsAndTriggers) {
  Build([&] {
    MakeGate();
    GameObject& wall = Object("Wall", {5, 0, 2.5f});
    Box(wall, {1, 1, 1});
    wall.AddComponent<Recorder>();
    GameObject& bike = Object("Bike", {0, 0, 0});
    bikeLog = &bike.AddComponent<Recorder>();
    Body(bike, false).SetVelocity({10, 0, 0});
    // The zone spans z from 1.5 to 2.5: its near half crosses the gate, which ends at z = 2, and
    // its far half the wall, which starts there. One pass thus tests a solid and a trigger.
    GameObject& kick = Object("KickZone", {0, 0, 2}, &bike);  // a trigger riding along
    Box(kick, {1, 1, 1}, true);
  });
  Steps(100);
  Recorder* wallLog = GameObject::Find("Wall")->GetComponent<Recorder>();
  EXPECT_EQ(wallLog->Folded(), (std::vector<std::string>{"enter KickZone", "stay KickZone", "exit KickZone"}));
  // The zone's object has no recorder: the body's object hears both its gate and its wall.
  EXPECT_EQ(bikeLog->Count("enter Wall"), 1);
  EXPECT_EQ(gateLog->Count("enter KickZone"), 1) << "trigger against trigger counts when one rides a body";
}

TEST_F(TriggerTest, KinematicBodyMovedByItsTransformTriggers) {
  Build([&] {
    MakeGate();
    MakeRider({0, 0, 0}, {}).isKinematic = true;
  });
  Transform& bike = bikeLog->transform();
  for (int i = 0; i < 50; ++i) {
    // Moved before the step, so that the step sees the new place. With zero velocity the transform
    // alone carries the body, 10 m over the 50 steps.
    bike.SetPosition(bike.position() + Vector3{0.2f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(gateLog->Folded(), (std::vector<std::string>{"enter Bike", "stay Bike", "exit Bike"}));
}

TEST_F(TriggerTest, StaticPairsAndLoneTriggersSendNothing) {
  Build([&] {
    MakeGate();
    GameObject& wall = Object("Wall", {5, 0, 0});  // inside the gate, no body anywhere
    Box(wall);
    wall.AddComponent<Recorder>();
    GameObject& other = Object("OtherGate", {5, 0, 0});
    // Covers trigger against trigger, while the wall covers trigger against solid. Both overlap
    // the gate from the start, and still nothing is sent as neither side has a body.
    Box(other, {1, 1, 1}, true);
  });
  Steps(10);
  EXPECT_TRUE(gateLog->events.empty());
  EXPECT_TRUE(GameObject::Find("Wall")->GetComponent<Recorder>()->events.empty());
}

struct LeaveCase {
  const char* name;
  std::function<void(GameObject& bike)> leave;
  // False where the bike's object is inactive or gone by the time the exit is sent. With only the
  // collider or the body removed, the object is still there to hear it.
  bool bikeHearsExit;
  int steps;  // a Destroy takes effect at the end of the next frame, after its step
};

TEST_F(TriggerTest, ColliderLeavingWhileInsideSendsExit) {
  const LeaveCase cases[] = {
      {"collider disabled", [](GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, true, 1},
      {"object deactivated", [](GameObject& b) { b.SetActive(false); }, false, 1},
      {"object destroyed", [](GameObject& b) { GameObject::Destroy(&b); }, false, 2},
      {"destroyed at once", [](GameObject& b) { GameObject::DestroyImmediate(&b); }, false, 1},
      {"body destroyed", [](GameObject& b) { GameObject::Destroy(b.GetComponent<Rigidbody>()); }, true, 2},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build([&] {
      MakeGate();
      MakeRider({5, 0, 0}, {});
    });
    Steps(3);
    ASSERT_EQ(gateLog->Folded(), (std::vector<std::string>{"enter Bike", "stay Bike"}));
    c.leave(bikeLog->gameObject());
    Steps(c.steps);
    // Losing the body ends the overlap too, although the box stays in the gate: what remains is a
    // static pair, which sends nothing.
    EXPECT_EQ(gateLog->Folded().back(), "exit Bike");
    EXPECT_EQ(gateLog->Count("exit Bike"), 1);
    EXPECT_EQ(bikeLog->Count("exit Gate"), c.bikeHearsExit ? 1 : 0);
    Steps(3);
    EXPECT_EQ(gateLog->Folded().back(), "exit Bike") << "nothing after the exit";
  }
}

TEST_F(TriggerTest, ColliderEnabledInsideSendsEnterOnTheNextStep) {
  BoxCollider* box = nullptr;
  Build([&] {
    MakeGate();
    MakeRider({5, 0, 0}, {});
    box = bikeLog->gameObject().GetComponent<BoxCollider>();
    // Switched off before the first step, so no overlap has begun when the test enables it.
    box->SetEnabled(false);
  });
  Steps(3);
  EXPECT_TRUE(gateLog->events.empty());
  box->SetEnabled(true);
  EXPECT_TRUE(gateLog->events.empty()) << "not at once";
  Steps(1);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter Bike"}));
  // Disabled and enabled again between steps: exit, then enter.
  box->SetEnabled(false);
  // The quick off and on must not cancel out. The old overlap ends and a new one begins, both told
  // in the one step; the first "enter" in the list is left from before.
  box->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter Bike", "exit Bike", "enter Bike"}));
}

TEST_F(TriggerTest, SleepingBodyStaysInsideItsTrigger) {
  Rigidbody* rb = nullptr;
  Build([&] {
    MakeGate();
    rb = &MakeRider({5, 0, 0}, {});
  });
  Steps(150);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(gateLog->Folded(), (std::vector<std::string>{"enter Bike", "stay Bike"}));
  // The first of the 150 steps sends the enter and the other 149 a stay each, including those
  // after the body has gone to sleep.
  EXPECT_EQ(gateLog->Count("stay Bike"), 149);
}

TEST_F(TriggerTest, TriggerFlagCanChangeAtRunTime) {
  Rigidbody* rb = nullptr;
  BoxCollider* floor = nullptr;
  Build([&] {
    GameObject& f = Object("Floor", {0, 0, 0});
    floor = &Box(f, {10, 1, 10});
    f.AddComponent<Recorder>();
    GameObject& crate = Object("Crate", {0, 1.5f, 0});
    Box(crate);
    rb = &Body(crate);
  });
  Steps(50);
  // Half heights of 0.5 and 0.5 put the resting crate's centre at y = 1.
  EXPECT_NEAR(rb->position().y, 1.0f, 0.03f) << "rests on the solid floor";
  floor->isTrigger = true;
  Steps(25);
  EXPECT_LT(rb->position().y, 0.0f) << "falls through once it is a trigger";
  Recorder* log = floor->gameObject().GetComponent<Recorder>();
  // One of each: the solid contact was reported on landing, and the same pair then starts afresh
  // as a trigger overlap when the flag changes.
  EXPECT_EQ(log->Count("hit Crate"), 1);
  EXPECT_EQ(log->Count("enter Crate"), 1);
}

TEST_F(TriggerTest, StaticTriggerMovedOntoABodyTriggers) {
  Build([&] {
    MakeGate();
    MakeRider({0, 0, 0}, {});
  });
  Steps(2);
  EXPECT_TRUE(gateLog->events.empty());
  // The gate has no body and the rider stands still, so the changed transform is the only sign
  // that the pair must be tested again.
  gateLog->transform().SetPosition({0, 0, 0});  // as the race controller places a finish line
  Steps(1);
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter Bike"}));
}

TEST_F(TriggerTest, SceneReloadWithOverlapsSendsNothingStale) {
  Build([&] {
    MakeGate();
    MakeRider({5, 0, 0}, {});
  });
  Steps(3);
  // The first scene goes away with its overlap still open. An exit carried over would show up
  // ahead of the new gate's "enter Bike"; the new rider starts outside at x = 0.
  Build([&] {
    MakeGate();
    MakeRider({0, 0, 0}, {10, 0, 0});
  });
  Steps(100);
  EXPECT_EQ(gateLog->Folded(), (std::vector<std::string>{"enter Bike", "stay Bike", "exit Bike"}));
}

// ---------------------------------------------------------------- collisions

TEST_F(PhysicsTest, LandingReportsOneCollisionWithContacts) {
  Recorder* crateLog = nullptr;
  Recorder* roadLog = nullptr;
  Build([&] {
    GameObject& road = Object("Road", {0, 0, 0});
    Ground(road);
    roadLog = &road.AddComponent<Recorder>();
    GameObject& crate = Object("Crate", {0, 2, 0});
    Box(crate, {2, 1, 2});
    crateLog = &crate.AddComponent<Recorder>();
    Body(crate);
  });
  Steps(150);
  // The crate lies on the road for many steps after landing, yet the list holds one entry: a hit
  // marks the start of contact and is not repeated while it lasts.
  ASSERT_EQ(crateLog->events, (std::vector<std::string>{"hit Road"})) << "once, whatever the contact points";
  ASSERT_EQ(roadLog->events, (std::vector<std::string>{"hit Crate"}));
  const Collision& c = crateLog->collisions[0];
  EXPECT_EQ(c.gameObject->name(), "Road");
  // The road has no body, so rigidbody is null and a handler has to check it before use.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.transform, &roadLog->transform());
  // Each side gets the velocity as seen from itself: downward for the crate, and upward for the
  // road further down. The normals are turned round in the same way.
  EXPECT_LT(c.relativeVelocity.y, -4.0f) << "falling about 1.5 m";
  ASSERT_GE(c.contactCount(), 1);
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the road toward the crate";
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
    // The crate is 2 m wide, so contacts lie within 1 m of its centre, plus a small tolerance.
    EXPECT_LE(std::fabs(p.point.x), 1.01f);
    EXPECT_EQ(p.thisCollider->gameObject().name(), "Crate");
  }
  const Collision& r = roadLog->collisions[0];
  EXPECT_EQ(r.rigidbody, crateLog->gameObject().GetComponent<Rigidbody>());
  EXPECT_GT(r.relativeVelocity.y, 4.0f);
  EXPECT_NEAR(r.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, IgnoredPairsAndLayersPassThrough) {
  enum class Filter { None, Pair, Hierarchy, Layers };
  for (Filter f : {Filter::None, Filter::Pair, Filter::Hierarchy, Filter::Layers}) {
    SCOPED_TRACE(static_cast<int>(f));
    Rigidbody* crate = nullptr;
    Recorder* floorLog = nullptr;
    GameObject* floor = nullptr;
    Build([&] {
      floor = &Object("Floor", {0, 0, 0});
      Box(*floor, {10, 1, 10});
      floor->layer = 9;
      floorLog = &floor->AddComponent<Recorder>();
      // For the hierarchy case the crate hangs below the floor, since ignoring within a transform
      // covers what is under it. The floor is at the origin, so the crate starts at the same place
      // in all four cases.
      GameObject& c = Object("Crate", {0, 2, 0}, f == Filter::Hierarchy ? floor : nullptr);
      Box(c);
      c.layer = 8;
      crate = &Body(c);
    });
    Collider& a = *floor->GetComponent<Collider>();
    Collider& b = *crate->gameObject().GetComponent<Collider>();
    if (f == Filter::Pair) Physics::IgnoreCollision(a, b);
    if (f == Filter::Hierarchy) Physics::IgnoreCollisionsWithin(floor->transform());
    if (f == Filter::Layers) Physics::IgnoreLayerCollision(8, 9);
    EXPECT_EQ(Physics::GetIgnoreCollision(a, b), f == Filter::Pair || f == Filter::Hierarchy);
    // Asked with the layers swapped, as the setting must hold in either order.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), f == Filter::Layers);
    Steps(50);
    if (f == Filter::None) {
      EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
      EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit Crate"}));
    } else {
      EXPECT_LT(crate->position().y, 0.0f);
      EXPECT_TRUE(floorLog->events.empty());
    }
    // Undone after each pass because the setting belongs to layer numbers, not to this scene's
    // objects, and could otherwise reach later scenes.
    Physics::IgnoreLayerCollision(8, 9, false);
  }
}

TEST_F(PhysicsTest, IgnoringAPairWhileTouchingEndsItAndUndoingBringsItBack) {
  Rigidbody* crate = nullptr;
  BoxCollider* floor = nullptr;
  Build([&] {
    floor = &Box(Object("Floor", {0, 0, 0}), {10, 1, 10});
    GameObject& c = Object("Crate", {0, 1.2f, 0});
    Box(c);
    crate = &Body(c);
  });
  Steps(30);
  EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
  // Called while the crate rests on the floor: the contact already made has to end as well, or the
  // crate would stay up.
  Physics::IgnoreCollision(*floor, *crate->gameObject().GetComponent<Collider>());
  Steps(10);
  EXPECT_LT(crate->position().y, 0.9f);
  Physics::IgnoreCollision(*floor, *crate->gameObject().GetComponent<Collider>(), false);
  // By now the crate has sunk into the floor. Lifting it to 1.2 and stopping it gives a plain
  // landing, instead of a push out of a deep overlap.
  crate->SetPosition({0, 1.2f, 0});
  crate->SetVelocity(Vector3::zero());
  Steps(30);
  EXPECT_NEAR(crate->position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, RiderPartsIgnoringTheirBikeStillHitOthers) {
  Recorder* bikeLog = nullptr;
  Recorder* wallLog = nullptr;
  Build([&] {
    GameObject& bike = Object("Bike", {0, 0, 0});
    Box(bike, {1, 1, 2});
    Body(bike, false).SetVelocity({5, 0, 0});
    bikeLog = &bike.AddComponent<Recorder>();
    GameObject& rider = Object("Rider", {0, 0.6f, 0}, &bike);  // overlaps the bike's box
    Box(rider, {0.5f, 0.5f, 0.5f});
    // The rider has a body of its own, so the two boxes are not parts of one body and would
    // collide if not ignored. Equal speeds keep them together.
    Body(rider, false).SetVelocity({5, 0, 0});
    GameObject& wall = Object("Wall", {3, 0.5f, 0});
    Box(wall, {0.5f, 4, 4});
    wallLog = &wall.AddComponent<Recorder>();
    // Comes last, once both colliders exist below the bike. The wall is outside that hierarchy and
    // stays solid to both.
    Physics::IgnoreCollisionsWithin(bike.transform());
  });
  // At 0.1 m a step the bike's front meets the wall's face at x = 2.75 after about 23 steps and
  // the rider's after about 25, so 40 leave room for both hits.
  Steps(40);
  EXPECT_EQ(bikeLog->Count("hit Rider"), 0);
  EXPECT_EQ(wallLog->Count("hit Bike"), 1);
  EXPECT_EQ(wallLog->Count("hit Rider"), 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Game code reacting to an event by destroying, disabling and re-parenting things.
class Crusher final : public Component {
  ENGINE_COMPONENT(Crusher)
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    // The collider sits on a child called "Frame", so the root is taken to reach the bike whose
    // name picks the action.
    GameObject& victim = other.transform().root().gameObject();
    if (victim.name() == "Doomed") GameObject::DestroyImmediate(&victim);
    if (victim.name() == "Hidden") victim.SetActive(false);
    if (victim.name() == "Moved") victim.transform().SetPosition({100, 0, 0});
    Physics::Raycast({0, 10, 0}, Vector3::down(), 20);  // a query in the middle of delivery
  }
  void OnTriggerExit(Collider&) override { ++exits; }
};

const ClassInfo& Crusher::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<Crusher>("Crusher");
  return info;
}

TEST_F(TriggerTest, CallbacksMayDestroyAndDeactivateWhatTheyTouch) {
  Crusher* crusher = nullptr;
  Build([&] {
    GameObject& gate = Object("Gate", {0, 0, 0});
    Box(gate, {4, 4, 4}, true);
    crusher = &gate.AddComponent<Crusher>();
    for (const char* name : {"Doomed", "Hidden", "Moved", "Kept"}) {
      GameObject& bike = Object(name, {0, 0, 0});
      Body(bike, false);
      // The box is on a child, so an enter reaches the bike through its body and not through the
      // object that holds the collider.
      Box(Object("Frame", {0, 0, 0}, &bike));
      bike.AddComponent<Recorder>();
    }
  });
  Steps(3);
  EXPECT_EQ(crusher->enters, 4);
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  EXPECT_EQ(crusher->exits, 3) << "the destroyed, the deactivated and the moved bike left";
  // An enter on the first step and a stay on the two after it: the bike left alone must lose
  // nothing when the others vanish during delivery.
  EXPECT_EQ(GameObject::Find("Kept")->GetComponent<Recorder>()->Count("stay Gate"), 2);
}

}  // namespace
}  // namespace physics_test

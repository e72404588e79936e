// The step looks only at colliders whose placement can have changed: every way a still
// collider can be moved must still move it at the next step.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

struct Move {
  const char* what;
  const char* collider;
  std::function<void(World&)> change;
  Vector3 centre;
  Vector3 size = Vector3::one();
};

TEST_F(PhysicsTest, EveryWayOfMovingAStillColliderMovesIt) {
  auto find = [](const char* path) { return GameObject::Find(path); };
  auto transformOf = [&](const char* path) -> Transform& { return find(path)->transform(); };
  const Move moves[] = {
      {"its own transform", "Track/Pieces/A", [&](World&) { transformOf("Track/Pieces/A").SetPosition({5, 0, 0}); }, {5, 0, 0}},
      {"its parent", "Track/Pieces/A", [&](World&) { transformOf("Track/Pieces").SetPosition({0, 2, 0}); }, {0, 2, 0}},
      {"above its parent", "Track/Pieces/A", [&](World&) { transformOf("Track").SetPosition({0, 0, 3}); }, {0, 0, 3}},
      {"its parent scaled", "Track/Pieces/A", [&](World&) { transformOf("Track/Pieces").SetLocalScale({2, 2, 2}); }, {0, 0, 0}, {2, 2, 2}},
      {"moved under another parent", "Elsewhere/A",
       [&](World&) { transformOf("Track/Pieces/A").SetParent(&transformOf("Elsewhere"), false); }, {0, 0, 9}},
      // The chain of parents grows at the top, or loses its upper links.
      {"its root put under a new parent", "Elsewhere/Track/Pieces/A",
       [&](World&) { transformOf("Track").SetParent(&transformOf("Elsewhere"), false); }, {0, 0, 9}},
      {"lifted to the top, its old parents then moved", "A",
       [&](World&) {
         transformOf("Track/Pieces/A").SetParent(nullptr, false);
         transformOf("Track").SetPosition({0, 0, 3});
       },
       {0, 0, 0}},
      {"beside a body, its parent moved", "Level/Gate", [&](World&) { transformOf("Level").SetPosition({4, 0, 0}); }, {4, 0, 0}},
      {"with a body below it", "Crate", [&](World&) { transformOf("Crate").SetPosition({0, 6, 0}); }, {0, 6, 0}},
      {"made after the others were grouped", "Track/Pieces/Late",
       [&](World&) {
         GameObject& late = Object("Late", {0, 0, 0}, find("Track/Pieces"));
         Box(late);
         late.transform().SetPosition({7, 0, 0});
       },
       {7, 0, 0}},
      {"made after the others were grouped, then moved", "Track/Pieces/Later",
       [&](World& world) {
         GameObject& later = Object("Later", {0, 0, 0}, find("Track/Pieces"));
         Box(later);
         world.RunFrames(2);
         later.transform().SetPosition({0, 0, -7});
       },
       {0, 0, -7}},
  };
  for (const Move& m : moves) {
    Build([&] {
      GameObject& track = Object("Track", {0, 0, 0});
      GameObject& pieces = Object("Pieces", {0, 0, 0}, &track);
      Box(Object("A", {0, 0, 0}, &pieces));
      Box(Object("B", {0, 0, 20}, &pieces));
      // Something beside the pieces that moves every frame.
      GameObject& mill = Object("Windmill", {30, 0, 0}, &track);
      Object("Rotor", {0, 5, 0}, &mill);
      Object("Elsewhere", {0, 0, 9});
      GameObject& level = Object("Level", {0, 0, 0});
      Body(Object("Bike", {-20, 0, 0}, &level), false).isKinematic = true;
      Box(Object("Gate", {0, 0, 0}, &level));
      GameObject& crate = Object("Crate", {0, 0, 0});
      Box(crate);
      Body(Object("Wheel", {0, -30, 0}, &crate), false).isKinematic = true;
    });
    Transform& rotor = transformOf("Track/Windmill/Rotor");
    for (int i = 0; i < 3; ++i) {
      rotor.Rotate({0, 0, 10});
      Steps(1);
    }
    m.change(world_);
    rotor.Rotate({0, 0, 10});
    Steps(1);
    const GameObject* o = find(m.collider);
    ASSERT_NE(o, nullptr) << m.what;
    const Bounds b = o->GetComponent<BoxCollider>()->bounds();
    EXPECT_LT(Vector3::Distance(b.center, m.centre), 1e-4f) << m.what;
    EXPECT_LT(Vector3::Distance(b.size(), m.size), 1e-4f) << m.what;
    // Still for the steps after: nothing moves it back or loses it.
    Steps(2);
    EXPECT_LT(Vector3::Distance(o->GetComponent<BoxCollider>()->bounds().center, m.centre), 1e-4f) << m.what;
  }
}

// A falling body moves every step; a collider on an object below it that is moved on the
// body as well (a trigger riding along, a solid part of the body) lands where both put it.
TEST_F(PhysicsTest, ACollidersOwnMovesOnAMovingBodyAreNotLost) {
  for (const bool trigger : {true, false}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid part");
    Transform* arm = nullptr;
    BoxCollider* part = nullptr;
    Rigidbody* body = nullptr;
    Build([&] {
      GameObject& bike = Object("Bike", {0, 50, 0});
      body = &Body(bike);
      Box(bike);
      arm = &Object("Arm", {0, 0, 0}, &bike).transform();
      part = &Box(Object("Part", {0, 0, 0}, &arm->gameObject()), Vector3::one() * 0.5f, trigger);
    });
    Vector3 armAt, partAt;
    for (int i = 1; i <= 6; ++i) {
      // By turns the link between the body and the collider, then the collider's own.
      if (i % 2) arm->SetLocalPosition(armAt = {static_cast<float>(i), 0, 0});
      else part->transform().SetLocalPosition(partAt = {0, 0, static_cast<float>(i)});
      Steps(1);
      EXPECT_LT(Vector3::Distance(part->bounds().center, body->position() + armAt + partAt), 1e-3f) << "step " << i;
    }
  }
}

}  // namespace
}  // namespace physics_test

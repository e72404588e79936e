// Followers and movers: circling, closing in, a tyre on a car's speed, a runner, one push.
#include <gtest/gtest.h>

#include "effects/followers.h"
#include "effects_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/vehicle_controller.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class Followers : public testing::EffectsWorld {};

TEST_F(Followers, LookAtCirclesItsTargetAndTheForwardOneClosesIn) {
  GameObject& target = GameObject::Create("target");
  GameObject& bird = GameObject::Create("bird");
  bird.transform().SetPosition({0, 0, -10});
  bird.AddComponent<Look_At>().mainTarget = &target.transform();
  GameObject& drone = GameObject::Create("drone");
  drone.transform().SetPosition({10, 0, 0});
  drone.AddComponent<Look_AtForward>().mainTarget = &target.transform();
  GameObject& spot = GameObject::Create("spot");
  spot.transform().SetPosition({0, 0, 5});
  spot.AddComponent<Look_AtEffect>().mainTarget = &target.transform();  // rightSpeed 0: turns only
  RunTo(1.0);
  // Three units a second sideways, always turned back to face the middle: about 3 units of arc.
  Vector3 p = bird.transform().position();
  EXPECT_NEAR(p.magnitude(), 10.0f, 0.5f);
  EXPECT_GT(p.x, 2.5f);
  EXPECT_NEAR(drone.transform().position().x, 7.0f, 0.06f);  // it starts a frame in
  EXPECT_EQ(spot.transform().position(), Vector3(0, 0, 5));
  EXPECT_LT(Vector3::Distance(spot.transform().forward(), {0, 0, -1}), 1e-4f);
}

TEST_F(Followers, AFollowerWithoutATargetSaysSoOnceAndStaysPut) {
  GameObject& bird = GameObject::Create("bird");
  bird.AddComponent<Look_At>();
  RunTo(1.0);
  EXPECT_EQ(LogCount("Look_At on bird: mainTarget is missing"), 1u);
  EXPECT_EQ(bird.transform().position(), Vector3::zero());
}

TEST_F(Followers, ARunnerSpeedsUpForAboutASecondThenRunsAtThatSpeedEachFrame) {
  GameObject& runner = GameObject::Create("runner");
  auto& r = runner.AddComponent<Runner>();
  int frames = 0;
  while (r.speed < 1) {
    world.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_LT(r.speed, 1.0f + 1.0f / 60.0f + 1e-4f);
  const float z = runner.transform().position().z;
  const float speed = r.speed;
  world.RunFrames(10);
  EXPECT_NEAR(runner.transform().position().z - z, 10 * speed, 1e-3f);
  EXPECT_EQ(r.speed, speed);
}

TEST_F(Followers, ThePushIsSizedByTheFirstFrame) {
  GameObject& crate = GameObject::Create("crate");
  auto& body = crate.AddComponent<engine::Rigidbody>();
  body.mass = 83333.33f;  // so the push of about 83333 units makes 1 m/s² for one 0.02 s step
  body.useGravity = false;
  crate.AddComponent<engine::BoxCollider>();
  crate.AddComponent<AddingForce>();
  world.Frame();
  world.Frame();
  EXPECT_NEAR(body.velocity().z, 0.02f, 0.005f);
  EXPECT_EQ(Errors(), 0u) << FirstError();
}

TEST_F(Followers, TyresSpinWithTheSedanAndTheAutomaticReverseSettingSaysWhichWay) {
  GameObject& tyre = GameObject::Create("tyre");
  tyre.AddComponent<TyreRotate>();
  world.RunFrames(30);  // no sedan: nothing turns, nothing is said
  EXPECT_EQ(tyre.transform().rotation(), engine::Quaternion::identity());
  EXPECT_EQ(Errors(), 0u);

  GameObject& car = GameObject::Create("Model_Sedan");
  auto& body = car.AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  car.AddComponent<engine::BoxCollider>();
  auto& vehicle = car.AddComponent<engine::VehicleController>();
  GameObject& wheel = GameObject::Create("wheel");
  wheel.AddComponent<TyreRotate>();
  world.RunFrames(30);  // standing: no turn
  EXPECT_EQ(wheel.transform().rotation(), engine::Quaternion::identity());
  vehicle.automaticReverse = true;
  body.SetVelocity({0, 0, 5});
  world.RunFrames(2);  // a frame of 1/60 s may hold no physics step of 0.02 s
  const float forward = wheel.transform().rotation().x;
  EXPECT_GT(forward, 0.0f) << "toward +x";
  EXPECT_EQ(tyre.transform().rotation(), wheel.transform().rotation()) << "a car that comes later is followed too";
  vehicle.automaticReverse = false;
  body.SetVelocity({0, 0, 5});
  world.RunFrames(2);
  EXPECT_LT(wheel.transform().rotation().x, forward) << "toward -x";
}

}  // namespace
}  // namespace game

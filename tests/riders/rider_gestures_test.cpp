// The menu riders' gestures: each trigger moves the model's named parts as the gesture says,
// and puts them back where they sat when its clip ends.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "riders/bike_ai.h"
#include "riders/rider_gestures.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// The parts where the rider model has its pivots: shoulders, hands, hips, boots.
struct Pose {
  const char* name;
  // A local position under the rider. The rider is created without being moved, so the same
  // numbers serve as world positions in the checks.
  Vector3 at;
};
// The order matters: the wave test picks arms by index 2 and 3 and hands by index 4 and 5, left
// before right.
constexpr Pose kSeated[] = {{"Body", {0, 1.15f, -0.1f}},         {"Head", {0, 1.58f, 0.14f}},
                            {"LeftArm", {-0.2f, 1.36f, 0.04f}},  {"RightArm", {0.2f, 1.36f, 0.04f}},
                            {"LeftHand", {-0.3f, 1.02f, 0.5f}},  {"RightHand", {0.3f, 1.02f, 0.5f}},
                            {"LeftLeg", {-0.12f, 0.93f, -0.22f}}, {"RightLeg", {0.12f, 0.93f, -0.22f}},
                            {"LeftFoot", {-0.22f, 0.42f, 0.2f}},  {"RightFoot", {0.22f, 0.42f, 0.2f}}};

class RiderGesturesTest : public RidersTest {
 protected:
  void SetUp() override {
    Build([&] {
      rider = &GameObject::Create("Rider");
      for (const Pose& p : kSeated) GameObject::Create(p.name, &rider->transform()).transform().SetLocalPosition(p.at);
      AddRiderGestures(*rider);
    });
    // Without this the repeating random pick would fire during a longer test and mix its own
    // gesture into the one being measured.
    rider->GetComponent<RandomAIAnim>()->CancelInvoke();  // the tests pick the gestures
  }
  Vector3 At(const char* part) const { return rider->transform().Find(part)->position(); }
  // Runs one frame after setting the trigger so the animator can act on it. Tests read their start
  // time after this call, so their marks may be off by about a frame.
  void Gesture(const char* trigger) {
    rider->GetComponent<engine::Animator>()->SetTrigger(trigger);
    Frames(1);
  }
  // Compares every part with its seat position and with no rotation at all, since SetUp creates
  // the parts unrotated.
  void ExpectSeated() const {
    for (const Pose& p : kSeated) {
      EXPECT_NEAR(Vector3::Distance(At(p.name), p.at), 0.0f, 1e-4f) << p.name;
      EXPECT_LT(engine::Quaternion::Angle(rider->transform().Find(p.name)->localRotation(), engine::Quaternion::identity()),
                0.01f)
          << p.name;
    }
  }
  GameObject* rider = nullptr;
};

TEST_F(RiderGesturesTest, EachArmWavesAboveTheHeadAndComesBackToTheGrip) {
  // Both arms wave on the same rider, so the second pass relies on the first having put everything
  // back.
  for (bool right : {true, false}) {
    const char* hand = right ? "RightHand" : "LeftHand";
    const char* other = right ? "LeftHand" : "RightHand";
    Gesture(right ? "Right" : "Left");
    const double start = sceneTime();
    RunTo(start + RiderGestures::kWaveSeconds / 2);
    // For comparison, the seated hand is at 1.02 and the head at 1.58.
    EXPECT_GT(At(hand).y, 1.75f) << hand << " is raised above the head";
    // The factor mirrors the left side: a left hand at x = -0.3 gives 0.3 and passes the same
    // limit as the right.
    EXPECT_GT(At(hand).x * (right ? 1 : -1), 0.15f) << "on its own side";
    // Shoulder to hand is about 0.58 when seated. A wave that turns the arm about the shoulder
    // keeps that distance, while one that slides the hand would change it.
    EXPECT_NEAR(Vector3::Distance(At(hand), At(right ? "RightArm" : "LeftArm")),
                Vector3::Distance(kSeated[right ? 5 : 4].at, kSeated[right ? 3 : 2].at), 1e-3f)
        << "the hand stays at the arm's length";
    EXPECT_NEAR(Vector3::Distance(At(other), kSeated[right ? 4 : 5].at), 0.0f, 1e-4f) << "the other hand holds on";
    // It rocks from side to side while up.
    float lo = 1e9f, hi = -1e9f;
    // Sampled at 60 steps a second inside the wave. RunTo only moves forward, so a step shorter
    // than a frame just reads the same pose again.
    for (double t = start + 0.4; t < start + 1.0; t += 1.0 / 60) {
      RunTo(t);
      lo = std::min(lo, At(hand).x);
      hi = std::max(hi, At(hand).x);
    }
    EXPECT_GT(hi - lo, 0.2f);
    RunTo(start + RiderGestures::kWaveSeconds + 0.05);
    ExpectSeated();
  }
}

TEST_F(RiderGesturesTest, AJumpLiftsTheWholeRiderAndLandsHimOnTheSeat) {
  Gesture("Jump");
  const double start = sceneTime();
  RunTo(start + RiderGestures::kJumpSeconds / 2);
  // Every part must rise by the same amount, so the body is lifted without being bent. The
  // tolerance covers a frame that does not fall exactly on the top of the jump.
  for (const Pose& p : kSeated) EXPECT_NEAR(At(p.name).y - p.at.y, RiderGestures::kJumpHeight, 0.02f) << p.name;
  RunTo(start + RiderGestures::kJumpSeconds + 0.05);
  ExpectSeated();
}

TEST_F(RiderGesturesTest, TheRandomPickMovesTheRiderEveryThreeSeconds) {
  // SetUp cancelled the repeating pick, so it is started again here, and its first call is due one
  // full interval from now.
  rider->GetComponent<RandomAIAnim>()->InvokeRepeating("PlayAnim", RandomAIAnim::kEvery, RandomAIAnim::kEvery);
  auto* animator = rider->GetComponent<engine::Animator>();
  const double start = sceneTime();
  for (int n = 1; n <= 4; ++n) {
    // For the first gesture this looks at 2.95 s, when the rider must be idle, and then at 3.3 s,
    // when the clip must be playing.
    RunTo(start + 3.0 * n - 0.05);
    EXPECT_EQ(animator->currentState(), "Idle") << "every gesture is over before the next";
    RunTo(start + 3.0 * n + 0.3);
    const int pick = rider->GetComponent<RandomAIAnim>()->pick;
    EXPECT_EQ(animator->currentState(), pick == 0 ? "Right" : pick == 1 ? "Jump" : "Left");
    // The largest shift of any part is taken because a gesture need not move them all: a wave
    // leaves the other hand on its grip.
    float moved = 0;
    for (const Pose& p : kSeated) moved = std::max(moved, Vector3::Distance(At(p.name), p.at));
    EXPECT_GT(moved, 0.05f) << "gesture " << n << " is drawn on the parts";
  }
}

}  // namespace
}  // namespace game::testing

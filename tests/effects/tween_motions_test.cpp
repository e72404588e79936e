// The tweened movers and loopers as placed in scenes: end states and the numbers of a cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/tween_loops.h"
#include "effects/tween_motions.h"
#include "effects_world.h"
#include "platform/tween/tween.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Measures tweened walkers, swaying and stretching objects, spinners, arrows and pulses at moments
// worked out from their speeds and cycle lengths. Rotations are compared by the angle between
// them: the absolute dot product treats q and -q as the same turn, and the cap at 1 keeps rounding
// from pushing acos out of its range. Tests whose components begin in their first frame run one
// frame before taking the start time, so that later moments are counted from the actual start.
// Tween counts tell motions that finish from those that loop.
float DegreesBetween(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(Quaternion::Dot(a.normalized(), b.normalized()));
  return 2.0f * std::acos(std::fmin(1.0f, d)) * engine::kRad2Deg;
}

class Motions : public testing::EffectsWorld {};

// The marshal covers 7 units at 2 a second in 3.5 s, and the medic 3 units at 1 a second in 3 s.
// Both are therefore at rest by 4 s, with no tween left.
TEST_F(Motions, WalkersStopAtTheirMarksAtTheirSpeed) {
  GameObject& marshal = GameObject::Create("marshal");
  auto& walk = marshal.AddComponent<InjuredMove>();
  walk.speed = 2;
  walk.multiplier = 2;
  GameObject& medic = GameObject::Create("medic");
  medic.transform().SetLocalPosition({1, 0, 0.1f});
  medic.AddComponent<InjuredMove2>().speed = 1;
  RunTo(1.75);  // 3.5 of the marshal's 7 units; 1.75 of the medic's 3
  EXPECT_NEAR(marshal.transform().localPosition().z, 3.5f, 0.05f);
  EXPECT_NEAR(medic.transform().localPosition().z, 0.1f - 1.75f, 0.05f);
  RunTo(4.0);
  EXPECT_EQ(marshal.transform().localPosition(), Vector3(0, 0, 7));
  EXPECT_EQ(medic.transform().localPosition(), Vector3(1, 0, -2.9f));
  EXPECT_EQ(engine::Tween::Count(marshal) + engine::Tween::Count(medic), 0);
}

TEST_F(Motions, TheBannerSwaysInsideItsEndsAndTheLaserStretchesAndShrinks) {
  GameObject& banner = GameObject::Create("banner");
  banner.AddComponent<FinishMove>();
  float widest = 0;
  // Takes the largest offset over 600 frames, about ten seconds, because the test fixes the range
  // of the sway and not the moment of its peak.
  for (int i = 0; i < 600; ++i) {
    world.Frame();
    widest = std::max(widest, std::fabs(banner.transform().localPosition().x));
  }
  EXPECT_GT(widest, 1.7f);
  EXPECT_LT(widest, 3.5f);
  // The laser: out to 7.45 by 2 s, held, in from 3 s to 5 s, out again from 6 s.
  GameObject& laser2 = GameObject::Create("laser2");
  laser2.transform().SetLocalScale({0, 1, 1});  // a beam that starts out of sight
  // The banner has already used up the first ten seconds, so the laser's cycle is counted from
  // here.
  const double t0 = engine::Time::time;
  laser2.AddComponent<LaserMove>();
  RunTo(t0 + 1.0);
  EXPECT_NEAR(laser2.transform().localScale().x, 7.45f / 2, 0.1f);
  RunTo(t0 + 2.5);
  EXPECT_EQ(laser2.transform().localScale().x, 7.45f);
  RunTo(t0 + 5.5);
  EXPECT_EQ(laser2.transform().localScale().x, 0.0f);
  // One second into the second stretch, which began at 6 s, the beam is again at half of 7.45,
  // about 3.73.
  RunTo(t0 + 7.0);
  EXPECT_NEAR(laser2.transform().localScale().x, 7.45f / 2, 0.1f);
  // Only the length along x is animated; the thickness stays as it was.
  EXPECT_EQ(laser2.transform().localScale().y, 1.0f);
}

TEST_F(Motions, SpinnersTurnAtTheirRates) {
  GameObject& still = GameObject::Create("still");
  still.AddComponent<LoadingCircle>();  // multiplier 0
  GameObject& circle = GameObject::Create("circle");
  circle.AddComponent<LoadingCircle>().multiplier = 1;  // 720 degrees at 5 a second
  GameObject& flip = GameObject::Create("flip");
  flip.AddComponent<LoopRotate>();
  GameObject& rocker = GameObject::Create("rocker");
  rocker.AddComponent<ButtonEffect>();
  world.Frame();  // they start in the first frame: time counts from there
  const double t0 = engine::Time::time;
  // Two flips in 5 s are 2.5 s each, so 1.25 s is half a flip, or 180 degrees.
  RunTo(t0 + 1.25);
  EXPECT_LT(DegreesBetween(flip.transform().rotation(), Quaternion::Euler(-180, 0, 0)), 0.2f) << "about x only";
  RunTo(t0 + 2.5);
  EXPECT_EQ(still.transform().localRotation(), Quaternion::identity());
  // 5 degrees a second for 2.5 s make 12.5 degrees.
  EXPECT_LT(DegreesBetween(circle.transform().localRotation(), Quaternion::Euler(0, 0, 12.5f)), 0.2f);
  float z = rocker.transform().eulerAngles().z;
  // Brings an angle read as 0 to 360 into the range around zero, so a tilt of 355 degrees counts
  // as -5 and not as far outside the limit.
  z = z > 180 ? z - 360 : z;
  EXPECT_LE(std::fabs(z), 5.01f);
  RunTo(t0 + 5.1);
  EXPECT_LT(DegreesBetween(flip.transform().rotation(), Quaternion::identity()), 0.01f);
  EXPECT_EQ(engine::Tween::Count(flip), 0) << "it flips twice and stops";
  EXPECT_EQ(engine::Tween::Count(circle), 1) << "the circle loops";
}

TEST_F(Motions, ArrowsNudgeFromWhereTheyStartAndLogosBobAfterTwoSeconds) {
  GameObject& down = GameObject::Create("down");
  // The z of 3 is there to show that the arrow is moved to z 0 and not just downward.
  down.transform().SetPosition({1, 2, 3});
  down.AddComponent<DownArrowEffect>();
  GameObject& left = GameObject::Create("left");
  left.transform().SetPosition({1, 2, 0});
  left.AddComponent<LeftArrowEffect>();
  GameObject& logo = GameObject::Create("logo");
  logo.transform().SetPosition({0, 2, 0});
  logo.AddComponent<LogoEffect>();
  world.Frame();  // they start in the first frame: time counts from there
  const double t0 = engine::Time::time;
  RunTo(t0 + 0.5);
  EXPECT_LT(Vector3::Distance(down.transform().position(), {1, 1.8f, 0}), 1e-3f) << "onto z 0 as well";
  EXPECT_LT(Vector3::Distance(left.transform().position(), {1.2f, 2, 0}), 1e-3f);
  // A nudge takes half a second each way, so after one second the left arrow is back where it
  // began.
  RunTo(t0 + 1.0);
  EXPECT_LT(Vector3::Distance(left.transform().position(), {1, 2, 0}), 1e-3f);
  // Just before the 2 s wait ends, the logo must not have moved at all.
  RunTo(t0 + 1.99);
  EXPECT_EQ(logo.transform().position(), Vector3(0, 2, 0));
  // The bob starts at 2 s and takes 1.6 s each way: down by 1.5 units at 3.6 s and back up at 5.2
  // s.
  RunTo(t0 + 3.6);
  EXPECT_NEAR(logo.transform().position().y, 0.5f, 1e-3f);
  RunTo(t0 + 5.2);
  EXPECT_NEAR(logo.transform().position().y, 2.0f, 1e-3f);
}

TEST_F(Motions, PulsingButtonsAndBreathingArrowsStayNearTheirSize) {
  GameObject& pulse = GameObject::Create("pulse");
  pulse.AddComponent<ScaleBtnEffect>();
  GameObject& arrow = GameObject::Create("arrow");
  arrow.AddComponent<ArrowEffect>();
  world.Frame();  // they start in the first frame: time counts from there
  const double t0 = engine::Time::time;
  RunTo(t0 + 0.2);  // 0.02 at 0.1 a second: the arrow is narrowest at 0.2 s
  EXPECT_NEAR(arrow.transform().localScale().x, 0.98f, 1e-3f);
  // The top of the pulse: one second up to 1.05 and one second back, in x and y but not in z.
  RunTo(t0 + 1.0);
  EXPECT_NEAR(pulse.transform().localScale().x, 1.05f, 1e-3f);
  EXPECT_NEAR(pulse.transform().localScale().y, 1.05f, 1e-3f);
  EXPECT_EQ(pulse.transform().localScale().z, 1.0f);
  RunTo(t0 + 2.0);
  EXPECT_NEAR(pulse.transform().localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace game

// The decorative effects' numbers, with fixture components that make the same calls the
// effects do.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/class_info.h"
#include "tween_test_support.h"

using namespace engine;
using tween_test::DegreesBetween;

namespace {

// Sways left and right: each move is replaced by the next one a second in.
class SwayFixture : public Component {
  ENGINE_COMPONENT(SwayFixture)
 public:
  void Start() override { MoveLeft(); }
  void MoveLeft() {
    Tween::MoveTo(gameObject(), Tween::Hash("x", -3.5f, "time", 2.0f, "easetype", "linear", "islocal", true));
    Invoke("MoveRight", 1.0f);
  }
  void MoveRight() {
    Tween::MoveTo(gameObject(), Tween::Hash("x", 3.5f, "time", 2.0f, "easetype", "linear", "islocal", true));
    Invoke("MoveLeft", 1.0f);
  }
};
const ClassInfo& SwayFixture::StaticClass() {
  static const ClassInfo info = std::move(
      ClassInfo::Of<SwayFixture>("SwayFixture").Op("MoveLeft", &SwayFixture::MoveLeft).Op("MoveRight", &SwayFixture::MoveRight));
  return info;
}

// Nods once: up by 5 degrees and back, with the angle taken from the rotation's x component.
class NodFixture : public Component {
  ENGINE_COMPONENT(NodFixture)
 public:
  void Start() override {
    float q = transform().localRotation().x;
    Tween::RotateTo(gameObject(), Tween::Hash("x", q + 5.0f, "time", 0.2f, "delay", 0.0f, "easeType", "linear",
                                              "islocal", false, "oncomplete", "ShakeIt"));
  }
  void ShakeIt() {
    float q = transform().localRotation().x;
    Tween::RotateTo(gameObject(), Tween::Hash("x", q - 5.0f, "time", 0.2f, "delay", 0.0f, "easeType", "linear",
                                              "islocal", false));
  }
};
const ClassInfo& NodFixture::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<NodFixture>("NodFixture").Op("ShakeIt", &NodFixture::ShakeIt));
  return info;
}

// Rocks between -40 and 40 degrees of yaw, chaining through completions.
class RockFixture : public Component {
  ENGINE_COMPONENT(RockFixture)
 public:
  void Start() override { Right(); }
  void Right() {
    Tween::RotateTo(gameObject(), Tween::Hash("y", -40.0f, "speed", 10.0f, "easetype", "linear", "islocal", true,
                                              "oncomplete", "Left"));
  }
  void Left() {
    Tween::RotateTo(gameObject(), Tween::Hash("y", 40.0f, "speed", 10.0f, "easetype", "linear", "islocal", true,
                                              "oncomplete", "Right"));
  }
};
const ClassInfo& RockFixture::StaticClass() {
  static const ClassInfo info =
      std::move(ClassInfo::Of<RockFixture>("RockFixture").Op("Right", &RockFixture::Right).Op("Left", &RockFixture::Left));
  return info;
}

class Effects : public tween_test::TweenWorld {};

}  // namespace

TEST_F(Effects, RingSpinsSevenHundredTwentyDegreesInEightySecondCycles) {
  GameObject& ring = GameObject::Create("ring");
  Tween::RotateTo(ring, Tween::Hash("z", 1080.0f, "speed", 9.0f, "easetype", "easeOutExpo", "looptype", "loop",
                                    "islocal", true));
  // Half a cycle: ease-out-exponential at 0.5 is 0.96875 of 720 degrees.
  Run(40.0);
  EXPECT_LT(DegreesBetween(ring.transform().localRotation(), Quaternion::Euler(0, 0, 697.5f)), 0.1f);
  Run(39.0);  // 79 s: nearly the whole 720
  EXPECT_LT(DegreesBetween(ring.transform().localRotation(), Quaternion::Euler(0, 0, 720.0f * (1 - std::pow(2.0f, -9.875f)))),
            0.1f);
  Run(41.0);  // 120 s: half way through the second cycle, from the start again
  EXPECT_LT(DegreesBetween(ring.transform().localRotation(), Quaternion::Euler(0, 0, 697.5f)), 0.1f);
  EXPECT_EQ(Tween::Count(ring), 1);
}

TEST_F(Effects, RotationTurnsTowardMinus14640OverAbout732Seconds) {
  GameObject& o = GameObject::Create("spinner");
  o.transform().Rotate(Vector3(0, 0, 5));
  Tween::RotateTo(o, Tween::Hash("z", -15000.0f, "speed", 20.0f, "easetype", "linear", "islocal", false));
  // From 5 to -14640 is 14645 degrees: 732.25 s at 20 degrees a second.
  Run(366.125);
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(0, 0, -7317.5f)), 0.5f);
  Run(365.9);
  EXPECT_EQ(Tween::Count(o), 1);
  Run(0.5);
  EXPECT_EQ(Tween::Count(o), 0);
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(0, 0, -14640.0f)), 0.01f);
}

TEST_F(Effects, SwayReversesEverySecondWithoutReachingItsEnds) {
  GameObject& banner = GameObject::Create("banner");
  banner.AddComponent<SwayFixture>();
  std::vector<float> xs;
  for (int i = 0; i < 5 * 60 + 2; ++i) {
    world.Frame();
    xs.push_back(banner.transform().localPosition().x);
  }
  std::vector<float> turns;
  for (size_t i = 1; i + 1 < xs.size(); ++i)
    if ((xs[i] - xs[i - 1]) * (xs[i + 1] - xs[i]) < 0) turns.push_back(xs[i]);
  // Each new 2 s move starts from where the last one got to in its first second.
  const float expected[] = {-1.75f, 0.875f, -1.3125f, 1.09375f};
  ASSERT_GE(turns.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(turns[i], expected[i], 1e-3f) << "turn " << i;
  for (float x : xs) EXPECT_LT(std::fabs(x), 3.5f);
}

TEST_F(Effects, TwoRotationsStartedTogetherLeaveOnlyTheSecond) {
  GameObject& o = GameObject::Create("looper");
  Tween::RotateTo(o, Tween::Hash("z", -180.0f, "time", 5.0f, "easetype", "linear", "islocal", false));
  Tween::RotateTo(o, Tween::Hash("x", -1080.0f, "time", 5.0f, "easetype", "linear", "islocal", false));
  EXPECT_EQ(Tween::Count(o, TweenKind::Rotate), 2);
  // -1080 is brought to -720: 144 degrees a second about x, and no turn about z at all.
  Run(0.75);
  EXPECT_EQ(Tween::Count(o, TweenKind::Rotate), 1);
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(-108, 0, 0)), 0.05f);
  Run(1.75);
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(-360, 0, 0)), 0.05f);
  Run(2.6);
  EXPECT_EQ(Tween::Count(o), 0);
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(Effects, NodGoesToFiveDegreesThenBackToMinus4956) {
  GameObject& cam = GameObject::Create("cam");
  cam.AddComponent<NodFixture>();
  float closestToFive = 180;
  for (int i = 0; i < 60; ++i) {
    world.Frame();
    closestToFive = std::min(closestToFive, DegreesBetween(cam.transform().rotation(), Quaternion::Euler(5, 0, 0)));
  }
  EXPECT_LT(closestToFive, 1e-3f);
  // The way back starts from q = sin 2.5 degrees = 0.0436: 0.0436 - 5.
  EXPECT_NEAR(std::sin(2.5f * kDeg2Rad), 0.0436f, 1e-4f);
  EXPECT_LT(DegreesBetween(cam.transform().rotation(), Quaternion::Euler(-4.956f, 0, 0)), 0.001f);
  EXPECT_EQ(Tween::Count(cam), 0);
}

TEST_F(Effects, RockingChainsThroughCompletionsTheShortWayRound) {
  GameObject& o = GameObject::Create("rocker");
  o.AddComponent<RockFixture>();
  Run(4.1);  // 0 to -40 at 10 a second
  EXPECT_LT(DegreesBetween(o.transform().localRotation(), Quaternion::Euler(0, -40, 0)), 1.5f);
  // -40 reads back as 320; the target 40 is brought to 400, so it turns +80, not -280.
  Run(4.0);
  EXPECT_LT(DegreesBetween(o.transform().localRotation(), Quaternion::Euler(0, 0, 0)), 1.5f);
  Run(4.0);
  EXPECT_LT(DegreesBetween(o.transform().localRotation(), Quaternion::Euler(0, 40, 0)), 1.5f);
  Run(8.0);
  EXPECT_LT(DegreesBetween(o.transform().localRotation(), Quaternion::Euler(0, -40, 0)), 1.5f);
}

/*
 * Checks the two value-level parts under the tweens: the bag of named options and the easing
 * curves. Options go in as key and value pairs through Tween::Hash and come out through typed
 * reads, which give nullopt when the key is absent or its type does not fit. The curves are
 * sampled directly, with no tween running.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

using namespace engine;

// Four pairs leave three entries: "X" overwrites the value of "x" with 7.5, but the entry keeps
// the first spelling and its place in the order.
TEST(TweenArgs, KeysMatchInAnyCaseAndALaterKeyReplacesAnEarlierOne) {
  TweenArgs a = Tween::Hash("isLocal", true, "EaseType", "linear", "x", 5, "X", 7.5);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(a.GetBool("islocal"), true);
  EXPECT_EQ(a.GetBool("ISLOCAL"), true);
  EXPECT_EQ(a.GetString("easetype"), "linear");
  EXPECT_EQ(a.GetFloat("x"), 7.5f);
  EXPECT_EQ(a.Keys(), (std::vector<std::string>{"isLocal", "EaseType", "x"}));
}

TEST(TweenArgs, TypedReadsConvertNumbersOnly) {
  World w;
  GameObject& o = GameObject::Create("o");
  TweenArgs a = Tween::Hash("i", 3, "f", 2.5f, "d", 1.25, "s", "2", "v", Vector3(1, 2, 3), "o", &o, "n",
                            static_cast<GameObject*>(nullptr), "e", EaseType::easeOutBack, "l", LoopType::pingPong);
  EXPECT_EQ(a.GetFloat("i"), 3.0f);
  EXPECT_EQ(a.GetFloat("d"), 1.25f);
  EXPECT_EQ(a.GetFloat("s"), std::nullopt);  // text is not a number here
  EXPECT_EQ(a.GetBool("i"), std::nullopt);
  EXPECT_EQ(a.GetVector3("v"), Vector3(1, 2, 3));
  EXPECT_EQ(a.GetObject("o"), &o);
  // A stored null object is a value that is present, so it reads as a null pointer, while a
  // missing key reads as nullopt.
  EXPECT_EQ(a.GetObject("n"), static_cast<GameObject*>(nullptr));
  EXPECT_EQ(a.GetObject("missing"), std::nullopt);
  EXPECT_EQ(a.GetString("e"), "easeOutBack");
  EXPECT_EQ(a.GetString("l"), "pingPong");
}

TEST(TweenArgs, EqualityIgnoresKeyCaseAndOrder) {
  EXPECT_EQ(Tween::Hash("x", 1.0f, "time", 2.0f), Tween::Hash("TIME", 2.0f, "X", 1.0f));
  EXPECT_NE(Tween::Hash("x", 1.0f, "time", 2.0f), Tween::Hash("x", 1.0f, "time", 2.5f));
  // An option given as zero still counts as given, so the two sets differ.
  EXPECT_NE(Tween::Hash("x", 1.0f), Tween::Hash("x", 1.0f, "delay", 0.0f));
}

TEST(TweenArgs, CurveAndLoopNamesParseInAnyCase) {
  EXPECT_EQ(ParseEaseType("easeoutexpo"), EaseType::easeOutExpo);
  EXPECT_EQ(ParseEaseType("EASEOUTELASTIC"), EaseType::easeOutElastic);
  EXPECT_EQ(ParseEaseType("easeInQuad"), std::nullopt);
  EXPECT_EQ(ParseLoopType("pingpong"), LoopType::pingPong);
  EXPECT_EQ(ParseLoopType("Loop"), LoopType::loop);
  EXPECT_EQ(ParseLoopType("bounce"), std::nullopt);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  struct Case {
    EaseType type;
    float half;  // value at t = 0.5
  };
  // The exponential value is 1 - 2^-5 = 0.96875. The elastic one is 1 + 2^-5 * 0.5 = 1.015625,
  // already just past the end value.
  const Case cases[] = {
      {EaseType::linear, 0.5f},
      {EaseType::easeOutSine, 0.70710678f},
      {EaseType::easeOutExpo, 0.96875f},
      {EaseType::easeOutBack, 1.0876975f},
      {EaseType::easeOutElastic, 1.015625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseTypeName(c.type));
    EXPECT_EQ(Ease(c.type, 0.0f), 0.0f);
    EXPECT_EQ(Ease(c.type, 1.0f), 1.0f);
    EXPECT_NEAR(Ease(c.type, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(Ease(c.type, -0.5f), 0.0f);  // progress outside 0..1 is held at the ends
    EXPECT_EQ(Ease(c.type, 1.5f), 1.0f);
  }
  // Back and elastic overshoot on the way; the others never pass 1.
  float backPeak = 0, elasticPeak = 0, sinePeak = 0;
  // Steps of 0.001 are fine enough to catch the peaks, which lie between the ends where the checks
  // above do not look.
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    backPeak = std::max(backPeak, Ease(EaseType::easeOutBack, t));
    elasticPeak = std::max(elasticPeak, Ease(EaseType::easeOutElastic, t));
    sinePeak = std::max(sinePeak, Ease(EaseType::easeOutSine, t));
  }
  EXPECT_NEAR(backPeak, 1.1f, 0.005f);
  EXPECT_GT(elasticPeak, 1.3f);
  EXPECT_LE(sinePeak, 1.0f);
}

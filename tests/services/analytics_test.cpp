// The analytics facade's exact events, in order.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/sdk/analytics_sdk.h"
#include "services/analytics/analytics.h"
#include "services/analytics/analytics_start_script.h"

namespace game {
namespace {

using engine::AnalyticsEvent;

// The events after the usage period's start, as "kind|id|score" for compact comparisons.
std::vector<std::string> Sent() {
  std::vector<std::string> out;
  for (const AnalyticsEvent& e : engine::AnalyticsSdk::Instance().Events()) {
    // Initialising the facade sends this event, which would otherwise head the list of a test that
    // does not clear first.
    if (e.kind == "session start") continue;
    std::string s = e.kind;
    s.append("|").append(e.eventId);
    // Score and value are added only when present, and value carries a "v=" mark. An unexpected
    // number therefore changes the text and fails the comparison.
    if (e.score) s.append("|").append(std::to_string(*e.score));
    if (e.value) s.append("|v=").append(std::to_string(*e.value));
    out.push_back(s);
  }
  return out;
}

class AnalyticsFacade : public ::testing::Test {
 protected:
  // The world member is built before this body runs, so the SDK is started with a world already in
  // place.
  AnalyticsFacade() { Analytics::initialize(true); }
  engine::World world;
};

TEST_F(AnalyticsFacade, EachOperationSendsItsExactEvents) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"LogScreen", [] { Analytics::LogScreen("play"); }, {"design|screenName:play"}},
      {"LogEvent", [] { Analytics::LogEvent("skip rewarded", "skip rewarded", 1); },
       {"design|skip rewarded:skip rewarded:1"}},
      {"LogLevelStart", [] { Analytics::LogLevelStart(4); },
       {"progression|Start:GamePlay:Level|4", "design|StartLevel:levelNumber:4"}},
      {"LogLevelComplete", [] { Analytics::LogLevelComplete(12); },
       {"progression|Complete:GamePlay:Level|12", "design|LevelComplete:levelNumber:12"}},
      {"LogLevelFail", [] { Analytics::LogLevelFail(0); },
       {"progression|Fail:GamePlay:Level|0", "design|LevelFail:levelNumber:0"}},
      {"rewardGivenToUser", [] { Analytics::rewardGivenToUser("skip rewarded", 1); },
       {"ad|RewardReceived:RewardedVideo:skip rewarded:1"}},
      {"rewardedVideoFailed", [] { Analytics::rewardedVideoFailed("level selection rewarded", 3); },
       {"ad|FailedShow:RewardedVideo:level selection rewarded:3"}},
  };
  for (const Case& c : cases) {
    // Drops the session start and the previous case's events, so each list holds one call's
    // output.
    engine::AnalyticsSdk::Instance().Clear();
    c.call();
    // Vectors compare element by element, so order counts: LogLevelStart(4) must send the
    // progression event before the design event.
    EXPECT_EQ(Sent(), c.events) << c.name;
  }
}

TEST_F(AnalyticsFacade, EventFieldsAreFilledAsTheSdkExpects) {
  Analytics::LogLevelStart(7);
  Analytics::rewardGivenToUser("skip rewarded", 1);
  auto events = engine::AnalyticsSdk::Instance().Events();
  // The session start, the progression and design events of the level, and the ad event. The
  // assertion also protects the indexing up to 3.
  ASSERT_EQ(events.size(), 4u);
  const AnalyticsEvent& progression = events[1];
  EXPECT_EQ(progression.status, "Start");
  EXPECT_EQ(progression.progression1, "GamePlay");
  EXPECT_EQ(progression.progression2, "Level");
  EXPECT_EQ(progression.progression3, "");
  // The level number travels as the score, and the third progression part stays empty.
  EXPECT_EQ(progression.score, 7);
  EXPECT_FALSE(events[2].value);  // the level's design event has no number value
  const AnalyticsEvent& ad = events[3];
  EXPECT_EQ(ad.adAction, "RewardReceived");
  EXPECT_EQ(ad.adType, "RewardedVideo");
  // The first argument fills this field, and the second becomes the placement as text, "1" and not
  // "1.000000".
  EXPECT_EQ(ad.adSdkName, "skip rewarded");
  EXPECT_EQ(ad.adPlacement, "1");
}

TEST(AnalyticsNumbers, NumbersInIdsUseThePlatformsTextForm) {
  // Whole numbers have no decimal point, and 16777216 keeps all its digits. Very large or small
  // values switch to a capital E with a signed exponent of at least two digits, as in 1E+20 and
  // 2.5E-07.
  const std::pair<float, const char*> cases[] = {{1, "1"},       {12, "12"},     {0, "0"},         {-3, "-3"},
                                                 {1.5f, "1.5"},  {0.1f, "0.1"},  {1e20f, "1E+20"}, {2.5e-7f, "2.5E-07"},
                                                 {16777216.0f, "16777216"}};
  for (auto [value, text] : cases) EXPECT_EQ(Analytics::NumberText(value), text) << value;
}

TEST(AnalyticsStart, InitializeWithAnyArgumentAndTheStartScript) {
  engine::World world;
  Analytics::initialize(false);
  Analytics::initialize(true);  // a second start while one runs is the SDK's business: one period
  auto& sdk = engine::AnalyticsSdk::Instance();
  EXPECT_TRUE(sdk.initialized());
  EXPECT_EQ(sdk.Count("session start"), 1u);
  // Ends the running period, so the script below has to start a new one.
  Analytics::GameOver();
  EXPECT_FALSE(sdk.initialized());
  EXPECT_EQ(sdk.Count("session end"), 1u);

  world.BuildScene("s", [](engine::Scene&) { engine::GameObject::Create("a").AddComponent<AnalyticsStartScript>(); });
  world.Frame();
  auto events = sdk.Events();
  // Needed before the size - 2 below, which would wrap round on a shorter list.
  ASSERT_GE(events.size(), 2u);
  // Counted from the end because the events of the first period are still in the list. The script
  // must send its start first and its own event last.
  EXPECT_EQ(events[events.size() - 2].kind, "session start");
  EXPECT_EQ(events.back().eventId, "eventName");
  EXPECT_EQ(events.back().value, 50.0);
}

}  // namespace
}  // namespace game

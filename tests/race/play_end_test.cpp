// The race end: result panels, coins, unlocking, the ways on and the race-end rate-us panel.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/device/application.h"
#include "platform/device/device_service.h"
#include "platform/physics/rigidbody.h"
#include "platform/sdk/ad_request_log.h"
#include "platform/sdk/analytics_sdk.h"
#include "race/race_fixture.h"
#include "race/time_count.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class RaceEnd : public testing::RaceTest {
 protected:
  // Starts the level and runs it to 4.8 s, so the tests here end their race from the same point.
  play& Racing(int level) {
    play& p = StartRace(level);
    RunToRaceTime(4.8);
    return p;
  }
  // Lets a scene load asked for in this frame happen.
  play& AfterReload() {
    // A reload replaces the controller, so references to the old play are stale and the new one is
    // fetched through playScript. startTime_ moves along, so that race times count from the new
    // race.
    world.RunFrames(2);
    startTime_ = engine::Time::time;
    return *play::playScript;
  }
  size_t AdEvents() const {
    size_t n = 0;
    for (const auto& e : engine::AnalyticsSdk::Instance().Events()) n += e.kind == "ad";
    return n;
  }
};

TEST_F(RaceEnd, GameOverOpensTheFailedPanelOnTheNextFrame) {
  play& p = Racing(5);
  // The hiding, the frozen bike, the interstitial and the analytics event come within the call;
  // the failed panel, the stopped timer and the banner follow one frame later.
  p.GameOver();
  EXPECT_TRUE(GameManager::Instance().game_over);
  EXPECT_FALSE(p.myBike->transform().Find("RotateCam")->gameObject().activeSelf());
  EXPECT_FALSE(p.PAUSEBUTTON->activeSelf());
  EXPECT_FALSE(p.BikeControls->activeSelf());
  EXPECT_TRUE(p.myBike->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
  EXPECT_EQ(AnalyticsCount("LevelFail:levelNumber:5"), 1u);
  EXPECT_FALSE(p.LevelFailPanel->activeSelf());
  world.Frame();
  EXPECT_TRUE(p.LevelFailPanel->activeSelf());
  EXPECT_FALSE(TimeCount::instance->timerIsRunning);
  EXPECT_EQ(AdRequests("ShowCustomBanner"), 1u);

  // A deadly surface after a loss at the finish runs it all again.
  p.GameOver();
  world.Frame();
  // The counts add up over the test, so 2 means the second call made its own request and event
  // although game_over was already set.
  EXPECT_EQ(AdRequests("ShowInterstitial"), 2u);
  EXPECT_EQ(AnalyticsCount("LevelFail:levelNumber:5"), 2u);
}

// A level and what winning it adds to the balance.
struct WinCase {
  int level;
  int coinsAdded;
};

class Win : public RaceEnd, public ::testing::WithParamInterface<WinCase> {};

TEST_P(Win, PaysTheLevelsCoins) {
  PlayerPrefs::SetInt("Coins", 50);
  play& p = Racing(GetParam().level);
  p.levelComplete();
  // The log line carries the new balance, not the reward: level 6 gives 50 + 100 = 150, level 7
  // gives 50 + 200 = 250.
  int balance = 50 + GetParam().coinsAdded;
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), balance);
  EXPECT_TRUE(Logged("CASH EARNED " + std::to_string(balance)));
  EXPECT_TRUE(Logged("LEVEL" + std::to_string(GetParam().level)));
  EXPECT_TRUE(engine::AudioListener::pause);
  EXPECT_FALSE(p.PAUSEBUTTON->activeSelf());
  EXPECT_FALSE(p.resetbtn->activeSelf());
}

// Levels 6 and 7 lie on either side of the step from 100 to 200 coins; 14 shows that the last
// level, which ends differently, pays as well.
INSTANTIATE_TEST_SUITE_P(Levels, Win, ::testing::Values(WinCase{6, 100}, WinCase{7, 200}, WinCase{14, 200}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(RaceEnd, AWinBeforeTheLastLevelUnlocksTheNext) {
  play& p = Racing(6);
  p.levelComplete();
  // The win itself moves currentLevel on, from 6 to 7, before any button is pressed; the replay
  // and next-level buttons build on that.
  EXPECT_EQ(GameManager::currentLevel, 7);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 7);
  EXPECT_TRUE(Logged("LEVEL unlocked7"));
  EXPECT_TRUE(p.LevelCompleted->activeSelf());
  EXPECT_FALSE(TimeCount::instance->timerIsRunning);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
  EXPECT_EQ(AdRequests("ShowCustomBanner"), 1u);
  EXPECT_EQ(AnalyticsCount("level complete:level complete:1"), 1u);
  EXPECT_EQ(AnalyticsCount("LevelComplete:levelNumber:6"), 1u);
  // The cut for this level is on within the frame of the win, and one frame later none of the cuts
  // is left on.
  EXPECT_TRUE(p.Cut6->activeSelf());
  world.Frame();
  for (GameObject* cut : {p.finalCut, p.Cut012, p.Cut6, p.Cut39, p.Cut1713}) EXPECT_FALSE(cut->activeSelf());
}

TEST_F(RaceEnd, WinningNeverLowersLevelAt) {
  // Winning level 3 offers 4, which is below the stored 9, so the stored value stays while
  // currentLevel still moves to 4.
  PlayerPrefs::SetInt("levelAt", 9);
  Racing(3).levelComplete();
  EXPECT_EQ(GameManager::currentLevel, 4);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 9);
}

TEST_F(RaceEnd, WinningTheLastLevelPlaysTheFinalCutThenTheGameCompletedPanel) {
  PlayerPrefs::SetInt("levelAt", 14);
  play& p = Racing(14);
  p.levelComplete();
  EXPECT_TRUE(p.finalCut->activeSelf());
  EXPECT_FALSE(p.myBike->transform().Find("RotateCam")->gameObject().activeSelf());
  // The last level takes its own path: no interstitial and neither of the events an earlier win
  // sends.
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
  EXPECT_EQ(AnalyticsCount("level complete:level complete:1"), 0u);
  EXPECT_EQ(AnalyticsCount("LevelComplete:levelNumber:14"), 0u);
  double won = raceTime();
  // The two times bracket a five-second final cut, counted from the win; the panel and the banner
  // wait for its end.
  RunToRaceTime(won + 4.9);
  EXPECT_FALSE(p.GameCompleted->activeSelf());
  RunToRaceTime(won + 5.05);
  EXPECT_TRUE(p.GameCompleted->activeSelf());
  EXPECT_FALSE(p.finalCut->activeSelf());
  EXPECT_EQ(AdRequests("ShowCustomBanner"), 1u);
  EXPECT_EQ(GameManager::currentLevel, 14);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 14);
}

TEST_F(RaceEnd, PlayNextLevelAsksForTheSecondaryInterstitialFromLevelTwoOn) {
  // Winning level 0 leads to level 1, which asks for nothing; winning level 1 leads to level 2,
  // which makes one request.
  for (auto [won, requests] : {std::pair{0, 0u}, std::pair{1, 1u}}) {
    // The win makes ad requests too, and the first round's would carry over into the second.
    engine::AdRequestLog::Instance().Clear();
    Racing(won).levelComplete();
    ASSERT_EQ(GameManager::currentLevel, won + 1);
    play::playScript->PlayNextLevel();
    EXPECT_EQ(AdRequests("ShowSecondaryInterstitial"), requests) << "current level " << won + 1;
    EXPECT_EQ(AdRequests("HideCustomBanner"), 1u);
    // The listener is silenced at once, before the reload has happened.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(AfterReload().level, won + 1);
  }
}

TEST_F(RaceEnd, AfterAWinPlayThisLevelRacesItAgain) {
  Racing(4).levelComplete();
  // The win has already moved currentLevel to 5, so a replay must go back by one to race level 4
  // again. After a loss there is no such step, which is why ReplayLevel is a separate way on.
  play::playScript->PlayThisLevel();
  EXPECT_TRUE(Logged("Level Replay = 4"));
  EXPECT_EQ(AfterReload().level, 4);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);  // the win's; the replay asks for none
}

TEST_F(RaceEnd, AfterALossReplayLevelRacesItAgain) {
  play& p = Racing(8);
  p.GameOver();
  world.Frame();
  p.ReplayLevel();
  // One request from the loss and one from the replay.
  EXPECT_EQ(AdRequests("ShowInterstitial"), 2u);
  EXPECT_EQ(AdRequests("HideCustomBanner"), 1u);
  play& again = AfterReload();
  EXPECT_EQ(again.level, 8);
  EXPECT_FALSE(GameManager::Instance().game_over);
  EXPECT_FALSE(again.LevelFailPanel->activeSelf());
}

TEST_F(RaceEnd, SkipMovesOnWithoutCoinsAndRaisesLevelAtOnlyUpward) {
  struct Case {
    int level;
    int levelAtBefore;
    int levelAtAfter;
  };
  // Skipping level 3 offers 4, below the stored 9, which stays; skipping level 5 offers 6, above
  // the stored 2, which rises to 6.
  for (Case c : {Case{3, 9, 9}, Case{5, 2, 6}}) {
    PlayerPrefs::SetInt("levelAt", c.levelAtBefore);
    PlayerPrefs::SetInt("Coins", 0);
    Racing(c.level).SkipLevel();
    EXPECT_EQ(GameManager::currentLevel, c.level + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), c.levelAtAfter);
    EXPECT_TRUE(Logged("current level at skip Level"));
    EXPECT_EQ(AfterReload().level, c.level + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  }
  // Both rounds report to the same analytics log, so two skips give two of each event.
  EXPECT_EQ(AnalyticsCount("skip rewarded:skip rewarded:1"), 2u);
  EXPECT_EQ(AnalyticsCount("RewardReceived:RewardedVideo:skip rewarded:1"), 2u);
}

TEST_F(RaceEnd, SkippingTheLastLevelCompletesTheGameInsteadOfAskingForLevelFifteen) {
  PlayerPrefs::SetInt("levelAt", 14);
  play& p = Racing(14);
  // Losing first opens the failed panel, so the check below shows that the skip closes it.
  p.GameOver();
  world.Frame();
  p.SkipLevel();
  // One frame more than AfterReload() allows for a reload, so an unwanted one would have replaced
  // the controller by now.
  world.RunFrames(3);
  EXPECT_EQ(play::playScript, &p);  // no reload
  EXPECT_EQ(GameManager::currentLevel, 14);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 14);
  EXPECT_TRUE(p.GameCompleted->activeSelf());
  EXPECT_FALSE(p.LevelFailPanel->activeSelf());
  EXPECT_EQ(AnalyticsCount("skip rewarded:skip rewarded:1"), 1u);
}

TEST_F(RaceEnd, RateUsOpensTheStorePage) {
  play& p = Racing(0);
  // Without a store address the page is built from the application's identifier; once storeAddress
  // is set, it is opened as given.
  p.RateUs();
  p.storeAddress = "https://example.org/store/bikerace";
  p.RateUs();
  const auto& opened = engine::DeviceService::Instance().openedAddresses();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].requested, "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
  EXPECT_EQ(opened[1].requested, "https://example.org/store/bikerace");
}

TEST_F(RaceEnd, TheRaceEndRateUsPanelSlidesInOnEveryThirdCallWhileClosed) {
  play& p = Racing(0);
  GameObject& screen = Obj("RateUsScreen");
  p.ActiveRateUs();
  p.ActiveRateUs();
  EXPECT_FALSE(GameManager::Instance().pressed);
  p.ActiveRateUs();
  // pressed tells that the panel is open. Opening it also sets the count back to 0, so the next
  // round starts afresh.
  EXPECT_TRUE(GameManager::Instance().pressed);
  EXPECT_EQ(GameManager::Instance().rateUsCount, 0);
  // Counted from the third call: at 0.2 s the panel still rests at y = 10, and by 0.45 s it has
  // arrived at 0.
  double t = raceTime();
  RunToRaceTime(t + 0.2);
  EXPECT_NEAR(screen.transform().localPosition().y, 10.0f, 1e-4f);  // still in its delay
  RunToRaceTime(t + 0.45);
  EXPECT_NEAR(screen.transform().localPosition().y, 0.0f, 1e-4f);

  // Calls made while the panel is open still raise the count, here from 0 to 3.
  for (int i = 0; i < 3; ++i) p.ActiveRateUs();  // open: nothing more
  EXPECT_EQ(GameManager::Instance().rateUsCount, 3);
  p.NoThanks();
  EXPECT_NEAR(screen.transform().localPosition().y, 10.0f, 1e-4f);
  EXPECT_FALSE(GameManager::Instance().pressed);
  // This call makes the count 4 and the panel opens, so the condition is three or more; a test for
  // exactly three would miss it.
  p.ActiveRateUs();  // the count was past 3
  EXPECT_TRUE(GameManager::Instance().pressed);

  GameManager::Instance().pressed = false;
  GameManager::Instance().rateUsCount = 0;
  // With rateUs set to 1 the calls don't even count, so the panel stays away for good rather than
  // until the next third call.
  PlayerPrefs::SetInt("rateUs", 1);
  for (int i = 0; i < 3; ++i) p.ActiveRateUs();
  EXPECT_EQ(GameManager::Instance().rateUsCount, 0);
}

TEST_F(RaceEnd, NextLevelAddsOneAndGameFinishedGoesToTheMainMenu) {
  PlayerPrefs::SetInt("levelAt", 9);
  play& p = Racing(0);
  p.next_level();
  // next_level() raises the stored levelAt, 9 to 10, whatever level is being raced; here that is
  // level 0.
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 10);
  p.game_finished();
  world.RunFrames(2);
  EXPECT_EQ(world.activeScene().name(), "0_MainMenu");
  // The controller is gone with its scene, and playScript must not keep pointing at it.
  EXPECT_EQ(play::playScript, nullptr);
}

}  // namespace
}  // namespace game

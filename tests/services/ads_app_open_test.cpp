// The app-open ad and the foreground-return rule.
#include <gtest/gtest.h>

#include "ads_test_world.h"

namespace game::testing {
namespace {

TEST(AdAppOpen, ShowBeforeAnyLoadChangesNothing) {
  // With consent refused no ad gets loaded, so the show request meets an empty slot.
  AdsWorld w("consent-refused");
  w.Start();
  w.ads().ShowAppOpenAd();
  EXPECT_TRUE(AdsWorld::Logged("App open ad is not ready yet."));
  EXPECT_FALSE(w.ads().isAppOpenRunning);
  // A second passes so that an ad put on screen late would be caught too.
  w.Run(1);
  EXPECT_FALSE(w.screen().showing());
}

TEST(AdAppOpen, TheHandOffShowsItAndItsEventsAreLogged) {
  AdsWorld w;
  w.Start();
  w.RunUntil([&] { return AdsWorld::Logged("Showing app open ad."); }, 7);
  // Kept to compare with the ad held after the close, which must be a different one.
  auto shown = w.ads().appOpenAd;
  // The log line is written when the show is asked for; the ad is on screen and its events are
  // logged only a little later.
  w.Run(0.1);
  EXPECT_TRUE(w.ads().isAppOpenRunning);
  EXPECT_EQ(w.screen().current()->format, "app open");
  for (const char* line : {"App open ad full screen content opened.", "App open ad recorded an impression.",
                           "App open ad paid 12000 USD."})
    EXPECT_TRUE(AdsWorld::Logged(line)) << line;
  EXPECT_GE(AdsWorld::LogIndex("App open ad loaded with response : {"), 0);

  w.Run(4.1);
  EXPECT_FALSE(w.ads().isAppOpenRunning);
  EXPECT_TRUE(AdsWorld::Logged("App open ad full screen content closed."));
  // One load came from start-up, the second from the close, which fetches the next ad without
  // being asked.
  EXPECT_EQ(AdsWorld::LogCount("Loading the app open ad."), 2u);
  w.Run(1);
  EXPECT_NE(w.ads().appOpenAd, shown);
}

TEST(AdAppOpen, AFailedShowIsLoggedAndKeepsTheAd) {
  AdsWorld w("show-fail");
  w.Start();
  w.Run(2);
  // Two seconds are enough for the load, so the failure below comes from showing and not from a
  // missing ad.
  auto ad = w.ads().appOpenAd;
  w.ads().ShowAppOpenAd();
  w.Run(0.1);
  EXPECT_TRUE(AdsWorld::LoggedError(
      "App open ad failed to open full screen content with error : The ad failed to show full screen content."));
  EXPECT_EQ(w.ads().appOpenAd, ad);
  EXPECT_FALSE(w.ads().isAppOpenRunning);
}

// After start-up: the hand-off's app-open ad has come and gone, and a new one is loaded.
class AdForegroundReturn : public ::testing::Test {
 protected:
  AdForegroundReturn() {
    w.Start();
    w.Run(11);
    // Set after the start-up run, so returns to the foreground count from here on.
    w.ads().AppOpenRequired = true;
  }
  // No time passes between the two calls, so ads on screen do not advance. The second call is the
  // return that the rule acts on.
  void LeaveAndReturn() {
    w.world().SetApplicationPaused(true);
    w.world().SetApplicationPaused(false);
  }
  // The log already holds the start-up show, so tests compare with a count taken beforehand and
  // not with zero.
  size_t appOpenShows() { return AdsWorld::LogCount("Showing app open ad."); }
  AdsWorld w;
};

TEST_F(AdForegroundReturn, FirstReturnAfterAnInterstitialShowsNothingTheNextShowsTheAppOpenAd) {
  VelkoAdsNetwork& ads = w.ads();
  // Without a ready ad the returns below would show nothing for the wrong reason.
  ASSERT_TRUE(ads.appOpenAd && ads.appOpenAd->CanShowAd());
  size_t before = appOpenShows();
  ads.ShowInterstitial();
  w.Run(0.1);
  LeaveAndReturn();  // while the interstitial runs: nothing, the closed mark stays
  EXPECT_TRUE(ads.isAdClosed);
  w.Run(5.1);
  ASSERT_FALSE(ads.isAdRunning);
  LeaveAndReturn();
  // This return used up the closed mark instead of showing an ad, which leaves the next return
  // free to show one.
  EXPECT_FALSE(ads.isAdClosed);
  EXPECT_EQ(appOpenShows(), before);
  LeaveAndReturn();
  EXPECT_EQ(appOpenShows(), before + 1);
  w.Run(0.1);
  EXPECT_TRUE(ads.isAppOpenRunning);
  LeaveAndReturn();  // already on screen: not shown again
  EXPECT_EQ(appOpenShows(), before + 1);
}

TEST_F(AdForegroundReturn, NotRequiredOrPausedDoesNothing) {
  VelkoAdsNetwork& ads = w.ads();
  size_t before = appOpenShows();
  // Going to the background must show nothing even while app-open ads are required; the return is
  // then tried with the requirement off.
  w.world().SetApplicationPaused(true);
  EXPECT_EQ(appOpenShows(), before);
  ads.AppOpenRequired = false;
  w.world().SetApplicationPaused(false);
  EXPECT_EQ(appOpenShows(), before);
}

}  // namespace
}  // namespace game::testing

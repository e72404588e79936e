// The rewarded request's callback contract: Fail during the call only when no network can
// show one, Success later on the main loop once per reward.
#include <gtest/gtest.h>

#include "ads_test_world.h"

namespace game::testing {
namespace {

// Sends rewarded requests down their different paths (no network, a primary ad, a secondary ad)
// and counts how often the success and fail callbacks run. Each test builds its own world, starts
// it and steps the clock until the loads have settled, then makes its request and steps on,
// because rewards arrive on later frames. Load counts are compared with a baseline taken before
// the request. The callbacks hold a pointer to their RewardCounter, so the counter must still
// exist whenever the clock runs. This edit keeps the app-open ad off the screen in the tests that
// need a primary ad.
void NoAppOpen(engine::AdSandboxProfile& p) { p.fillAppOpen = false; }

TEST(AdRewarded, WithNoNetworkFailRunsDuringTheCallAndALoadStarts) {
  AdsWorld w("consent-refused");
  w.Start();
  w.Run(3);
  RewardCounter r;
  int loads = w.primary().loadRequests();
  w.ads().ShowRewardedAd(r.Success(), r.Fail());
  EXPECT_EQ(r.fail, 1);
  EXPECT_EQ(w.primary().loadRequests(), loads + 1);
  EXPECT_FALSE(w.ads().isAdClosed);
  // Twenty seconds outlast a rewarded ad, so a second fail or a late success would be counted.
  w.Run(20);
  EXPECT_EQ(r.fail, 1);
  EXPECT_EQ(r.success, 0);
}

TEST(AdRewarded, APrimaryAdWatchedToTheEndRunsSuccessOnceAndReloads) {
  AdsWorld w("default", NoAppOpen);
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  ASSERT_TRUE(ads.isRewardedAdLoaded);
  auto shown = ads.rewardedAd;
  RewardCounter r;
  ads.ShowRewardedAd(r.Success(), r.Fail());
  EXPECT_TRUE(ads.isAdClosed);
  EXPECT_EQ(r.success, 0);  // later, on the main loop
  w.Run(0.1);
  EXPECT_TRUE(AdsWorld::Logged("Rewarded opened."));
  EXPECT_TRUE(ads.isAdRunning);
  w.Run(10.1);
  EXPECT_EQ(r.success, 1);
  EXPECT_EQ(r.fail, 0);
  EXPECT_TRUE(AdsWorld::Logged("Rewarded ad full screen content closed."));
  EXPECT_FALSE(ads.isAdRunning);
  // Checked before the extra second below, which gives the replacement time to arrive: closing the
  // ad leaves the mark set.
  EXPECT_TRUE(ads.isRewardedAdLoaded);
  w.Run(1);
  EXPECT_NE(ads.rewardedAd, shown);
  // A null pointer would also differ from the old ad, so the replacement's presence is checked
  // separately.
  EXPECT_TRUE(ads.rewardedAd && ads.rewardedAd->CanShowAd());
}

TEST(AdRewarded, APrimaryAdClosedEarlyRunsNeitherAction) {
  for (const char* profile : {"skip", "close-early", "show-fail"}) {
    // A new world on each pass clears the log and selects the profile again, so nothing carries
    // over from the previous one.
    AdsWorld w(profile, NoAppOpen);
    w.Start();
    w.Run(2);
    RewardCounter r;
    int loads = w.primary().loadRequests();
    w.ads().ShowRewardedAd(r.Success(), r.Fail());
    w.Run(12);
    EXPECT_EQ(r.success, 0) << profile;
    // Fail does not run even when the show itself fails, since an ad was there to try.
    EXPECT_EQ(r.fail, 0) << profile;
    EXPECT_FALSE(w.ads().isAdRunning) << profile;
    // Converted to std::string because comparing two const char* values would compare addresses.
    if (std::string(profile) == "show-fail") {
      EXPECT_TRUE(AdsWorld::Logged("Rewarded failed  with error : "));
    }
    // A new load after the close; after a failed show too, which can never be shown again.
    EXPECT_EQ(w.primary().loadRequests(), loads + 1) << profile;
  }
}

TEST(AdRewarded, AFailedShowLeavesTheNextOfferAnAdToShow) {
  AdsWorld w("show-fail", NoAppOpen);
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  RewardCounter first;
  ads.ShowRewardedAd(first.Success(), first.Fail());
  w.Run(0.1);
  EXPECT_FALSE(ads.isRewardedAdLoaded);  // the failed ad is not offered again
  // The profile is changed while the world runs, so the replacement ad can be shown where the
  // first one could not.
  engine::AdSandbox::Instance().mutableProfile().showFails = false;
  w.Run(2);
  ASSERT_TRUE(ads.isRewardedAdLoaded);
  RewardCounter second;
  ads.ShowRewardedAd(second.Success(), second.Fail());
  w.Run(10.2);
  // The counters only go up, so a sum of zero means neither callback ran.
  EXPECT_EQ(first.success + first.fail, 0);
  EXPECT_EQ(second.success, 1);
}

TEST(AdRewarded, MarkedLoadedButNotReadyRunsNothing) {
  AdsWorld w("default", NoAppOpen);
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  const int loads = w.primary().loadRequests();
  ads.rewardedAd->Expire();
  RewardCounter r;
  ads.ShowRewardedAd(r.Success(), r.Fail());
  // The expired ad is dropped and a fresh one asked for, so later offers are not left dead.
  EXPECT_FALSE(ads.isRewardedAdLoaded);
  EXPECT_EQ(w.primary().loadRequests(), loads + 1);
  // Sets up the other mismatch by hand: the mark says loaded while the pointer is null. The same
  // counter covers both requests.
  ads.isRewardedAdLoaded = true;
  ads.rewardedAd.reset();  // as while a replacement loads
  ads.ShowRewardedAd(r.Success(), r.Fail());
  EXPECT_EQ(r.success + r.fail, 0);
  EXPECT_FALSE(ads.isAdClosed);
  EXPECT_EQ(w.screen().shownCount(), 0);
}

// Pairs a viewer's behaviour with the state text expected in the completion log line.
struct SecondaryCase {
  const char* profile;
  const char* state;
};
void PrintTo(const SecondaryCase& c, std::ostream* os) { *os << c.profile; }

class AdRewardedSecondary : public ::testing::TestWithParam<SecondaryCase> {};

TEST_P(AdRewardedSecondary, CompletionRunsSuccessWhateverTheState) {
  AdsWorld w("primary-no-fill");
  // Only the viewer is borrowed from the named profile. The rest stays "primary-no-fill", which
  // leaves no primary rewarded ad and sends the request to the secondary network.
  engine::AdSandbox::Instance().mutableProfile().viewer = engine::AdSandbox::FindProfile(GetParam().profile)->viewer;
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  ASSERT_FALSE(ads.isRewardedAdLoaded);
  ASSERT_TRUE(w.secondary().isInitialized());
  RewardCounter r;
  ads.ShowRewardedAd(r.Success(), r.Fail());
  EXPECT_TRUE(ads.isAdClosed);
  EXPECT_EQ(r.fail, 0);
  EXPECT_EQ(r.success, 0);
  w.Run(10.2);
  EXPECT_TRUE(AdsWorld::Logged(std::string("OnSecondaryShowComplete Rewarded_Android ") + GetParam().state));
  // A skipped or unknown ending counts too, whereas a primary ad that is skipped or closed early
  // runs nothing.
  EXPECT_EQ(r.success, 1);
  EXPECT_EQ(r.fail, 0);
  EXPECT_FALSE(ads.isAdRunning);
  // One load at start-up and one after the show.
  EXPECT_EQ(w.secondary().loadCount("Rewarded_Android"), 2);
}

// Tests are named after the state because the hyphen in "close-early" is not allowed in a
// GoogleTest name.
INSTANTIATE_TEST_SUITE_P(Viewer, AdRewardedSecondary,
                         ::testing::Values(SecondaryCase{"default", "COMPLETED"}, SecondaryCase{"skip", "SKIPPED"},
                                           SecondaryCase{"close-early", "UNKNOWN"}),
                         [](const auto& info) { return std::string(info.param.state); });

TEST(AdRewarded, ALateSecondaryCompletionRunsTheLatestSuccess) {
  AdsWorld w("primary-no-fill");
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  RewardCounter first, second;
  ads.ShowRewardedAd(first.Success(), first.Fail());
  w.Run(1);
  // Although this show fails, its success action replaces the stored one, so the first ad's
  // completion pays the second request: first stays 0 and second becomes 1.
  ads.ShowRewardedAd(second.Success(), second.Fail());  // the placement is on screen: this show fails
  w.Run(10);
  EXPECT_EQ(first.success, 0);
  EXPECT_EQ(second.success, 1);
  EXPECT_EQ(first.fail + second.fail, 0);
  EXPECT_TRUE(AdsWorld::Logged("OnSecondaryShowFailure Rewarded_Android"));

  // ShowSecondaryRewarded repeats the stored request.
  w.Run(1);
  ads.ShowSecondaryRewarded();
  w.Run(10.2);
  EXPECT_EQ(second.success, 2);
}

TEST(AdRewarded, TheArgumentlessFormShowsOrReloadsWithoutTouchingFlags) {
  AdsWorld w("default", NoAppOpen);
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  RewardCounter r;
  // Stored by hand so that a count of zero after the ad has ended shows this form never runs it.
  ads.successAction = r.Success();
  ads.ShowRewardedAd();
  EXPECT_TRUE(ads.rewardedAd->shown());
  EXPECT_FALSE(ads.isAdClosed);
  w.Run(10.2);
  EXPECT_EQ(r.success, 0);  // its reward handler does nothing

  w.Run(1);
  ads.rewardedAd.reset();
  int loads = w.primary().loadRequests();
  ads.ShowRewardedAd();
  EXPECT_EQ(w.primary().loadRequests(), loads + 1);
}

TEST(AdRewarded, AFailedLoadClearsTheLoadedMark) {
  AdsWorld w("default", NoAppOpen);
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  ASSERT_TRUE(ads.isRewardedAdLoaded);
  // Turned off only after an ad has loaded, so the next load fails while the mark is still true.
  engine::AdSandbox::Instance().mutableProfile().fillRewarded = false;
  // Set by hand so that finding it false afterwards shows the failed load cleared it.
  ads.isAdRunning = true;
  ads.CreateAndLoadRewardedAd();
  w.Run(1);
  EXPECT_FALSE(ads.isRewardedAdLoaded);
  EXPECT_FALSE(ads.isAdRunning);
  EXPECT_FALSE(ads.rewardedAd);
}

}  // namespace
}  // namespace game::testing

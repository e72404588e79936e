// Interstitial slots, their fallback order and the secondary interstitial placement.
#include <gtest/gtest.h>

#include "ads_test_world.h"

namespace game::testing {
namespace {

// Both networks started and every ad loaded; the app-open ad never fills, so the
// start-up hand-off does not put one on screen in the middle of a test.
class AdInterstitials : public ::testing::Test {
 protected:
  // The edit runs while AdsWorld is being built, before Start, so the app-open ad is already off
  // when the first loads are requested. TEST_F constructs the fixture without arguments, so these
  // tests run on the "default" profile.
  explicit AdInterstitials(const char* profile = "default")
      : w(profile, [](engine::AdSandboxProfile& p) { p.fillAppOpen = false; }) {
    w.Start();
    // Two simulated seconds let consent, initialisation and the loads finish, which is why the
    // tests below can use the slots without waiting.
    w.Run(2);
  }
  AdsWorld w;
};

// Expired keeps the ad object in its slot but makes it unshowable, while Empty leaves a null
// pointer, so the fallback has to get past both.
enum class SlotState { Ready, Expired, Empty };

struct FallbackCase {
  const char* name;
  SlotState s1, s2, s3;
  int shown;  // 1..3, or 0 for the secondary placement
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class AdInterstitialFallback : public AdInterstitials, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AdInterstitialFallback, ShowsTheFirstReadySlotThenTheSecondaryNetwork) {
  const FallbackCase& c = GetParam();
  VelkoAdsNetwork& ads = w.ads();
  // These point at the manager's own members, so reset() below empties the real slot and not a
  // copy.
  std::shared_ptr<engine::InterstitialAd>* slots[] = {&ads.interstitial1, &ads.interstitial2, &ads.interstitial3};
  SlotState states[] = {c.s1, c.s2, c.s3};
  std::shared_ptr<engine::InterstitialAd> before[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(*slots[i]);
    if (states[i] == SlotState::Expired) (*slots[i])->Expire();
    if (states[i] == SlotState::Empty) slots[i]->reset();
    // Copied after the state is applied, so an Empty slot gives null here and is skipped by the
    // check after the show.
    before[i] = *slots[i];
  }
  // Start-up has already requested loads, so the checks compare against this baseline and not
  // against zero.
  int loadsBefore = w.primary().loadRequests();
  int secondaryShows = w.secondary().showCount("Interstitial_Android");
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.isAdClosed);
  for (int i = 0; i < 3; ++i) {
    if (before[i]) {
      // For OnlyThird, slot 1 is null and skipped, slot 2 must be unshown (3 is not 2) and slot 3
      // must be shown (3 is 3).
      EXPECT_EQ(before[i]->shown(), c.shown == i + 1) << "slot " << i + 1;
    }
  }
  if (c.shown == 0) {
    EXPECT_EQ(w.secondary().showCount("Interstitial_Android"), secondaryShows + 1);
    EXPECT_EQ(w.primary().loadRequests(), loadsBefore + 3);  // all three slots reloaded
  } else {
    EXPECT_EQ(w.secondary().showCount("Interstitial_Android"), secondaryShows);
    // No frame has run since the call, so this shows that a slot's replacement is not requested at
    // the moment of the show.
    EXPECT_EQ(w.primary().loadRequests(), loadsBefore);
  }
  w.Run(0.1);
  EXPECT_TRUE(w.screen().showing());
  EXPECT_TRUE(ads.isAdRunning);
}

// NoneReady mixes expired and empty slots so both kinds lead on to the secondary placement. The
// names become test name suffixes, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Slots, AdInterstitialFallback,
    ::testing::Values(FallbackCase{"AllReady", SlotState::Ready, SlotState::Ready, SlotState::Ready, 1},
                      FallbackCase{"FirstNotReady", SlotState::Expired, SlotState::Ready, SlotState::Ready, 2},
                      FallbackCase{"FirstEmpty", SlotState::Empty, SlotState::Ready, SlotState::Ready, 2},
                      FallbackCase{"OnlyThird", SlotState::Empty, SlotState::Expired, SlotState::Ready, 3},
                      FallbackCase{"NoneReady", SlotState::Expired, SlotState::Empty, SlotState::Expired, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdInterstitials, ASlotAdRunsOpenedAndClosedAndReloads) {
  VelkoAdsNetwork& ads = w.ads();
  // This copy keeps the ad alive after the manager lets go of it, so destroyed() can still be read
  // at the end.
  auto shown = ads.interstitial1;
  ads.ShowInterstitial();
  w.Run(0.1);
  EXPECT_TRUE(AdsWorld::Logged("Interstitial opened."));
  EXPECT_TRUE(ads.isAdRunning);
  ASSERT_TRUE(w.screen().current());
  EXPECT_EQ(w.screen().current()->format, "interstitial");
  EXPECT_EQ(w.screen().current()->unit, ads.Primary_Interstitial1);

  w.Run(5.1);  // the ad's length
  EXPECT_FALSE(w.screen().showing());
  EXPECT_TRUE(AdsWorld::Logged("Interstitial ad1 full screen content closed."));
  EXPECT_FALSE(ads.isAdRunning);
  EXPECT_TRUE(ads.isAdClosed);
  EXPECT_TRUE(shown->destroyed());
  w.Run(1);
  ASSERT_TRUE(ads.interstitial1);
  // The old ad is still held by shown, so its address cannot be reused and a different pointer
  // really means a new ad.
  EXPECT_NE(ads.interstitial1, shown);
  EXPECT_TRUE(ads.interstitial1->CanShowAd());
}

TEST(AdInterstitialLoads, EachSlotLogsItsOwnLoadFailure) {
  AdsWorld w("no-fill");
  w.Start();
  w.Run(3);
  for (const char* line : {"interstitial ad1 failed to load an ad with error : No fill.",
                           "interstitial ad2 failed to load an ad with error : No fill.",
                           "interstitial ad3 failed to load an ad with error : No fill.",
                           "Rewarded ad failed to load an ad with error : No fill.",
                           "app open ad failed to load an ad with error : No fill."})
    EXPECT_TRUE(AdsWorld::LoggedError(line)) << line;
  EXPECT_FALSE(w.ads().interstitial1);
  EXPECT_FALSE(w.ads().isRewardedAdLoaded);
  EXPECT_FALSE(w.ads().isAdRunning);
}

TEST(AdInterstitialLoads, LoadedLinesEndWithTheColonAndNothingElse) {
  AdsWorld w;
  w.Start();
  w.Run(3);
  for (const char* line : {"Interstitial ad1 loaded with response : ", "Interstitial ad2 loaded with response : ",
                           "Interstitial ad3 loaded with response : "}) {
    int i = AdsWorld::LogIndex(line);
    // Stops the test on -1, which would turn into a huge index in the cast below.
    ASSERT_GE(i, 0) << line;
    // LogIndex only looks for a fragment; comparing the whole text is what rejects anything after
    // the colon.
    EXPECT_EQ(engine::LogSink::Instance().entries()[static_cast<size_t>(i)].text, line);
  }
}

TEST(AdInterstitialFallbackNoSecondary, LoadsTheSecondaryPlacementAndReloadsTheSlots) {
  AdsWorld w("secondary-unsupported", [](engine::AdSandboxProfile& p) { p.fillAppOpen = false; });
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  // With every slot unusable and this network not initialised, the request has nothing to show and
  // can only ask for loads.
  ASSERT_FALSE(w.secondary().isInitialized());
  ads.interstitial1.reset();
  ads.interstitial2->Expire();
  ads.interstitial3.reset();
  int loads = w.primary().loadRequests();
  ads.ShowInterstitial();
  // A total of one means start-up never loaded this placement and the call itself did.
  EXPECT_EQ(w.secondary().loadCount("Interstitial_Android"), 1);
  EXPECT_EQ(w.primary().loadRequests(), loads + 3);
  EXPECT_FALSE(ads.isAdClosed);
  w.Run(1);
  EXPECT_FALSE(w.screen().showing());
  EXPECT_TRUE(ads.interstitial1 && ads.interstitial2 && ads.interstitial3);
  // This slot held an expired ad, not null, so being showable proves the ad was replaced.
  EXPECT_TRUE(ads.interstitial2->CanShowAd());
}

TEST(AdInterstitialShowFailure, ClearsTheRunningFlagAndLogs) {
  AdsWorld w("show-fail", [](engine::AdSandboxProfile& p) { p.fillAppOpen = false; });
  w.Start();
  w.Run(2);
  VelkoAdsNetwork& ads = w.ads();
  // Set by hand because the flag would otherwise already be false, and the check after the failed
  // show would prove nothing.
  ads.isAdRunning = true;
  ads.ShowInterstitial();
  w.Run(0.1);
  EXPECT_TRUE(AdsWorld::Logged("Interstitial failed with error : The ad failed to show full screen content."));
  EXPECT_FALSE(ads.isAdRunning);
  EXPECT_FALSE(w.screen().showing());
}

TEST_F(AdInterstitials, SecondaryInterstitialShowsOnlyWhenTheNetworkIsInitialised) {
  VelkoAdsNetwork& ads = w.ads();
  ads.ShowSecondaryInterstitial();
  EXPECT_TRUE(ads.isAdClosed);
  w.Run(0.1);
  EXPECT_TRUE(AdsWorld::Logged("Secondary ads: OnSecondaryShowStart Interstitial_Android"));
  EXPECT_TRUE(ads.isAdRunning);
  EXPECT_FALSE(ads.interstitial1->shown());  // never falls back to the primary network
  w.Run(5.1);
  EXPECT_TRUE(AdsWorld::Logged("Secondary ads: OnSecondaryShowComplete Interstitial_Android"));
  EXPECT_FALSE(ads.isAdRunning);
  // The first of the two loads dates from start-up.
  EXPECT_EQ(w.secondary().loadCount("Interstitial_Android"), 2);  // loaded again after the show
}

TEST(AdSecondaryInterstitialOff, DoesNothingWithoutTheNetwork) {
  AdsWorld w("consent-refused");
  w.Start();
  w.Run(3);
  w.ads().ShowSecondaryInterstitial();
  // The flag stays false because nothing was shown. No load is requested either, unlike
  // ShowInterstitial, which asks for the secondary placement when that network is not initialised.
  EXPECT_FALSE(w.ads().isAdClosed);
  EXPECT_EQ(w.secondary().loadCount("Interstitial_Android"), 0);
  EXPECT_EQ(w.secondary().showCount("Interstitial_Android"), 0);
}

}  // namespace
}  // namespace game::testing

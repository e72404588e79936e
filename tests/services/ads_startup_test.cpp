// Start-up of the ad manager: consent, initialisation, the hand-offs to the main menu and
// the single-manager rule, run headless on the simulated clock.
#include <gtest/gtest.h>

#include "ads_test_world.h"
#include "platform/core/game_object.h"
#include "platform/sdk/consent.h"
#include "services/ads/ad_consent_controller.h"

namespace game::testing {
namespace {

// Steps the start-up scene frame by frame and checks that consent, ad initialisation, ad loads and
// the move to the main menu happen in order, once and on time. The tests wait for a log line or a
// scene name with RunUntil and compare the clock times it returns, while positions in the log
// prove the order of events. Start must run before the manager is used, because the scene creates
// it. The last two tests leave the manager out and drive the consent controller alone in a small
// scene. This constant is one frame at 60 per second, used as the unit of timing tolerance.
constexpr double kFrame = 1.0 / 60.0;
// This line marks the moment initialisation begins, and the 5.8 s to the menu is measured from it.
constexpr const char* kInit = "Initialising the ad networks.";

TEST(AdStartup, HeadlessRunLogsConsentInitAndLoadsAndReachesMenuAt5_8s) {
  AdsWorld w;
  w.Start();
  double initAt = w.RunUntil([&] { return AdsWorld::Logged(kInit); }, 10);
  // RunUntil returns -1 on a timeout, so this also catches a line that never came.
  ASSERT_GT(initAt, 0);
  // The initialisation's completion asks for the ads in a following frame, all seven at once.
  ASSERT_GT(w.RunUntil([] { return AdsWorld::Logged("Primary ad network initialised"); }, 2), 0);
  // The completion has been logged but no load is out yet; exactly one more frame brings them.
  EXPECT_EQ(w.primary().loadRequests(), 0);
  w.world().Frame();
  // Two banners, three interstitials, one rewarded ad and one app-open ad.
  EXPECT_EQ(w.primary().loadRequests(), 7);
  double menuAt = w.RunUntil([&] { return w.scene() == "0_MainMenu"; }, 10);
  ASSERT_GT(menuAt, 0) << "the main menu was never loaded";
  // Three frames are 0.05 s, so the menu must appear between 5.75 and 5.85 s after initialisation
  // began.
  EXPECT_NEAR(menuAt - initAt, 5.8, 3 * kFrame);
  // Runs on to 10 s on the clock, not for 10 s more, so that late lines such as the secondary
  // loads are in the log.
  w.Run(10 - AdsWorld::now());

  // Consent first, then the initialisation, then the loads it asks for.
  int consent = AdsWorld::LogIndex("Ad consent updated.");
  int init = AdsWorld::LogIndex(kInit);
  int primaryReady = AdsWorld::LogIndex("Primary ad network initialised");
  // A missing line has index -1, which would pass the "less than" check below, so presence is
  // asserted first.
  ASSERT_GE(consent, 0);
  EXPECT_LT(consent, init);
  EXPECT_LT(init, primaryReady);
  for (const char* line : {"Banner view loaded an ad.", "Custom banner view loaded an ad.",
                           "Interstitial ad1 loaded with response : ", "Interstitial ad2 loaded with response : ",
                           "Interstitial ad3 loaded with response : ", "Rewarded ad loaded with response : ",
                           "App open ad loaded with response : ", "Secondary ads: OnInitializationComplete",
                           "Secondary ads: OnSecondaryAdLoaded Interstitial_Android",
                           "Secondary ads: OnSecondaryAdLoaded Rewarded_Android", "Showing app open ad."}) {
    // A line that was never logged gives -1 and fails here too.
    EXPECT_GT(AdsWorld::LogIndex(line), primaryReady) << line;
  }

  VelkoAdsNetwork& ads = w.ads();
  EXPECT_EQ(w.primary().initializeCount(), 1);
  EXPECT_TRUE(w.primary().raiseAdEventsOnMainLoop());
  EXPECT_TRUE(ads.bannerView && ads.bannerView->onScreen());
  EXPECT_EQ(ads.bannerView->size(), engine::AdSize::Banner);
  // The start-up scene wants the medium rectangle hidden until a panel asks for it.
  EXPECT_TRUE(ads.customBannerView && ads.customBannerView->loaded());
  EXPECT_FALSE(ads.customBannerView->onScreen());
  EXPECT_TRUE(ads.interstitial1 && ads.interstitial2 && ads.interstitial3 && ads.rewardedAd);
  EXPECT_TRUE(ads.isRewardedAdLoaded);
  EXPECT_TRUE(w.secondary().isInitialized());
  EXPECT_EQ(w.secondary().gameId(), ads._gameId);
  EXPECT_EQ(ads._gameId, ads.SecondaryIdAndroid);
  EXPECT_TRUE(w.secondary().ready("Interstitial_Android"));
  EXPECT_TRUE(w.secondary().ready("Rewarded_Android"));
  // The manager survived the scene change it made.
  EXPECT_EQ(&ads.gameObject().transform().root().gameObject(), &ads.gameObject());
  EXPECT_EQ(ads.gameObject().scene(), &w.world().persistentScene());
  EXPECT_EQ(AdsWorld::LogCount("Main menu stand-in loaded"), 1u);
}

// The error line also selects the expected settings: with an error "Consent" must be stored as 0,
// without one the key must be absent. A refusal is not an error, so its line is null.
struct ConsentCase {
  const char* profile;
  bool adsStart;
  const char* errorLine;  // null: no error expected
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.profile; }

class AdStartupConsent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(AdStartupConsent, DecidesBetweenAdsAndTheNoAdsHandOff) {
  const ConsentCase& c = GetParam();
  AdsWorld w(c.profile);
  w.Start();
  // Either message ends the gathering of consent, so waiting for both kinds gives one reference
  // time for all profiles.
  double doneAt = w.RunUntil(
      [] { return AdsWorld::Logged("Ad consent updated.") || AdsWorld::Logged("Failed to gather consent"); }, 10);
  ASSERT_GT(doneAt, 0);
  // Initialisation must already be logged in the frame that ended consent. If it came later this
  // stays -1 and the assertion in the ads branch fails.
  double initAt = AdsWorld::Logged(kInit) ? doneAt : -1;
  double menuAt = w.RunUntil([&] { return w.scene() == "0_MainMenu"; }, 10);
  ASSERT_GT(menuAt, 0);

  if (c.adsStart) {
    ASSERT_GT(initAt, 0);
    EXPECT_NEAR(menuAt - initAt, 5.8, 3 * kFrame);
    EXPECT_EQ(w.primary().initializeCount(), 1);
  } else {
    // Without ads the menu follows 2.0 s after consent ends, not 5.8 s after initialisation.
    EXPECT_NEAR(menuAt - doneAt, 2.0, 3 * kFrame);
    EXPECT_FALSE(AdsWorld::Logged(kInit));
    EXPECT_EQ(w.primary().initializeCount(), 0);
    EXPECT_EQ(w.secondary().initializeCount(), 0);
    EXPECT_EQ(w.primary().loadRequests(), 0);
  }
  if (c.errorLine) {
    // LoggedError needs the whole text at error level, while Logged accepts a fragment at any
    // level.
    EXPECT_TRUE(AdsWorld::LoggedError(c.errorLine));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Consent"));
    // The default of -1 keeps a missing key from looking like a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Consent", -1), 0);
  } else {
    EXPECT_TRUE(AdsWorld::Logged("Ad consent updated."));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Consent"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, AdStartupConsent,
    ::testing::Values(
        ConsentCase{"default", true, nullptr}, ConsentCase{"consent-given", true, nullptr},
        ConsentCase{"consent-refused", false, nullptr},
        ConsentCase{"consent-error", false,
                    "Failed to gather consent with error: Error making request: no network connection."},
        ConsentCase{"consent-form-error", false, "Failed to gather consent with error: Consent form could not be loaded."}),
    [](const auto& info) {
      std::string n = info.param.profile;
      // GoogleTest names allow no hyphens, so "consent-form-error" becomes consent_form_error.
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

TEST(AdStartup, ConsentErrorFallsBackOnAStoredConsent) {
  // A returning player whose update fails still has consent stored: ads start.
  AdsWorld w("consent-error", [](engine::AdSandboxProfile& p) { p.storedConsent = engine::ConsentStatus::Obtained; });
  w.Start();
  w.Run(8);
  EXPECT_TRUE(AdsWorld::Logged("Failed to gather consent with error: "));
  // The key holds 0 and yet the networks start, so the stored consent status decides and not this
  // value.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Consent", -1), 0);
  EXPECT_EQ(w.primary().initializeCount(), 1);
  EXPECT_EQ(w.scene(), "0_MainMenu");
}

TEST(AdStartup, NothingIsRequestedUntilTheConsentFormIsAnswered) {
  AdsWorld w("consent-player");
  w.Start();
  // Six seconds are well past the 2.0 s hand-off without ads, so still being in Startup shows that
  // an open form holds back that path as well.
  w.Run(6);
  EXPECT_TRUE(w.primary().consentFormShowing());
  EXPECT_EQ(w.primary().initializeCount(), 0);
  EXPECT_EQ(w.primary().loadRequests(), 0);
  EXPECT_EQ(w.scene(), "Startup");

  // The request the controller made: not under age, debug geography EEA, no test devices.
  auto params = engine::ConsentInformation::lastRequest();
  ASSERT_TRUE(params);
  EXPECT_FALSE(params->tagForUnderAgeOfConsent);
  EXPECT_EQ(params->consentDebugSettings.debugGeography, engine::DebugGeography::EEA);
  EXPECT_TRUE(params->consentDebugSettings.testDeviceHashedIds.empty());

  ASSERT_TRUE(w.primary().AnswerConsentForm(true));
  double initAt = w.RunUntil([] { return AdsWorld::Logged(kInit); }, 2);
  ASSERT_GT(initAt, 0);
  EXPECT_EQ(engine::ConsentInformation::consentStatus(), engine::ConsentStatus::Obtained);
  double menuAt = w.RunUntil([&] { return w.scene() == "0_MainMenu"; }, 10);
  EXPECT_NEAR(menuAt - initAt, 5.8, 3 * kFrame);
}

TEST(AdStartup, ReturningPlayerInitialisesOnceAndLoadsTheMenuOnce) {
  AdsWorld w("returning");
  w.Start();
  // Consent already allows ads: the networks start at once, before the update answers.
  EXPECT_TRUE(AdsWorld::Logged(kInit));
  // Start runs a single frame. With initialisation logged and the update not yet answered, the
  // stored consent alone must have started the networks.
  EXPECT_FALSE(AdsWorld::Logged("Ad consent updated."));
  // Long enough for the update's answer and the 5.8 s wait, so a second initialisation or menu
  // load would show in the counts.
  w.Run(15);
  EXPECT_TRUE(AdsWorld::Logged("Ad consent updated."));
  EXPECT_EQ(w.primary().initializeCount(), 1);
  EXPECT_EQ(w.secondary().initializeCount(), 1);
  EXPECT_EQ(AdsWorld::LogCount("Main menu stand-in loaded"), 1u);
  EXPECT_EQ(w.scene(), "0_MainMenu");
}

TEST(AdStartup, ASecondManagerDestroysItselfAndKeepsTheFirstOnesWishes) {
  AdsWorld w;
  w.Start();
  w.Run(7);
  ASSERT_EQ(w.scene(), "0_MainMenu");
  VelkoAdsNetwork* first = VelkoAdsNetwork::instance;
  // Gives the first manager a state that differs from what start-up left, so a copy that overwrote
  // it would be noticed.
  first->HideBanner();

  // Loading the start-up scene again creates a second manager beside the surviving one.
  w.world().LoadScene(0);
  w.Run(3);
  EXPECT_EQ(VelkoAdsNetwork::instance, first);
  EXPECT_EQ(first->statusOfBanner, BannerStatus::Hide);
  int managers = 0;
  // Searches the objects of the whole world, so a leftover copy is counted wherever it lives.
  for (engine::GameObject* o : w.world().AllObjects())
    if (o->GetComponent<VelkoAdsNetwork>()) ++managers;
  EXPECT_EQ(managers, 1);
  // The copy took no part in start-up.
  EXPECT_EQ(w.primary().initializeCount(), 1);
  EXPECT_EQ(AdsWorld::LogCount("Ad consent updated."), 1u);
}

TEST(AdStartup, AManagerWithoutConsentControllerStillReachesTheMenu) {
  AdsWorld w;
  // Replaces the build list before Start, so scene 0 holds a bare manager with no consent
  // controller on it.
  w.world().SetBuildList({{"Startup", [](engine::Scene&) { engine::GameObject::Create("Ads").AddComponent<VelkoAdsNetwork>(); }},
                          {"0_MainMenu", BuildMainMenuStandIn}});
  w.Start();
  // Leaves room for the 2.0 s hand-off without ads.
  w.Run(2.5);
  EXPECT_TRUE(AdsWorld::Logged("no consent controller"));
  EXPECT_EQ(w.scene(), "0_MainMenu");
  EXPECT_EQ(w.primary().initializeCount(), 0);
}

TEST(AdStartup, ConsentControllerCompletesExactlyOnce) {
  // Each of these profiles answers by itself. "consent-player" is absent because it waits for
  // someone to answer the form.
  for (const char* profile : {"default", "consent-given", "consent-refused", "consent-error", "consent-form-error"}) {
    AdsWorld w(profile);
    // The scene is built directly, without the start-up scene, so no manager gathers consent as
    // well and the count belongs to this call alone.
    w.world().BuildScene("fixture", [](engine::Scene&) { engine::GameObject::Create("c").AddComponent<AdConsentController>(); });
    auto* controller = engine::GameObject::Find("c")->GetComponent<AdConsentController>();
    int calls = 0;
    // The callback refers to the local counter, so it must not run after this pass of the loop
    // ends.
    controller->GatherConsent([&](const std::optional<std::string>&) { ++calls; });
    EXPECT_EQ(calls, 0) << profile << ": the completion must come on a later frame";
    // Five seconds give a second completion time to show up as a count of 2.
    w.Run(5);
    EXPECT_EQ(calls, 1) << profile;
  }
}

TEST(AdStartup, CanRequestAdsFollowsTheStoredStatus) {
  AdsWorld w;
  w.world().BuildScene("fixture", [](engine::Scene&) { engine::GameObject::Create("c").AddComponent<AdConsentController>(); });
  auto* controller = engine::GameObject::Find("c")->GetComponent<AdConsentController>();
  const std::pair<engine::ConsentStatus, bool> cases[] = {{engine::ConsentStatus::Unknown, false},
                                                          {engine::ConsentStatus::NotRequired, true},
                                                          {engine::ConsentStatus::Required, false},
                                                          {engine::ConsentStatus::Obtained, true}};
  for (auto [status, can] : cases) {
    // The status is set directly and no consent is gathered, so the answer depends on the status
    // alone: NotRequired and Obtained allow ads, Unknown and Required do not.
    w.primary().SetConsentStatus(status);
    EXPECT_EQ(controller->CanRequestAds(), can) << engine::ConsentStatusName(status);
  }
}

}  // namespace
}  // namespace game::testing

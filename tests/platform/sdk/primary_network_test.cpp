// The simulated primary network: sandbox profiles, main-loop delivery, the full-screen
// overlay, banners, full-screen ads and consent.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/sdk/ad_placements.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/consent.h"
#include "platform/sdk/full_screen_ads.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"

namespace engine {
namespace {

// Drives the simulated ad network through a World whose frames deliver its events, so a test
// typically acts, runs the World for a while and then reads what the callbacks recorded. Sandbox
// profile settings decide whether ads fill, how the viewer behaves and how consent is answered,
// and they are changed before the load or show they should affect. Full-screen ads share one
// presenter, which holds a single ad at a time. The helpers further down turn screen cover into
// text, load an ad in one call and record an ad's events in order.
class PrimarySdk : public ::testing::Test {
 protected:
  // The World member is built before this body runs, so log lines from its construction are
  // cleared too and do not upset the counts.
  PrimarySdk() { LogSink::Instance().Clear(); }
  AdSandboxProfile& profile() { return AdSandbox::Instance().mutableProfile(); }
  PrimaryAdNetwork& net() { return PrimaryAdNetwork::Instance(); }
  World world;
};

// ---------------------------------------------------------------- profiles

TEST(AdSandboxProfiles, UnknownNamesAreRefusedWithTheList) {
  World world;
  std::string error;
  EXPECT_FALSE(AdSandbox::SetProfile("no-such-profile", &error));
  EXPECT_NE(error.find("no-such-profile"), std::string::npos);
  // The message must also list the known names; one of them is enough to show that the list is
  // there.
  EXPECT_NE(error.find("consent-refused"), std::string::npos);
  EXPECT_EQ(AdSandbox::Instance().profile().name, "default");

  auto names = AdSandbox::ProfileNames();
  for (const char* n : {"default", "consent-given", "consent-refused", "consent-error", "no-fill", "skip",
                        "close-early", "show-fail"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    EXPECT_NE(AdSandbox::ProfileHelp().find(n), std::string::npos) << n;
  }
  // The default lets a fresh headless run through without anyone answering a form.
  const AdSandboxProfile& d = *AdSandbox::FindProfile("default");
  EXPECT_FALSE(d.consentRequired);
  EXPECT_TRUE(d.fillBanner && d.fillInterstitial && d.fillRewarded && d.fillAppOpen && d.fillSecondary);
}

TEST(AdSandboxProfiles, ALaunchProfileAppliesToLaterWorldsAWorldsOwnDoesNot) {
  ASSERT_TRUE(AdSandbox::SetProfile("no-fill"));  // no World yet: the launch profile
  {
    World world;
    EXPECT_EQ(AdSandbox::Instance().profile().name, "no-fill");
    // With a World alive, the change belongs to that World and ends with it, which the next block
    // shows by finding "no-fill" again.
    ASSERT_TRUE(AdSandbox::SetProfile("skip"));
    EXPECT_EQ(AdSandbox::Instance().profile().name, "skip");
  }
  {
    World world;
    EXPECT_EQ(AdSandbox::Instance().profile().name, "no-fill");
  }
  // The launch profile outlives every World here, so without this reset later tests in the same
  // process would start with "no-fill".
  AdSandbox::ResetLaunchProfile();
  World world;
  EXPECT_EQ(AdSandbox::Instance().profile().name, "default");
}

// ---------------------------------------------------------------- delivery

TEST_F(PrimarySdk, EventsArriveOnALaterFrameAfterTheirDelayInRealTime) {
  Time::timeScale = 0.01f;  // a paused game does not slow the network
  // The two events add different amounts, so the total tells which have run: 1 for the immediate
  // one, 11 once the delayed one has joined it.
  int fired = 0;
  net().Schedule(0, [&] { ++fired; });
  net().Schedule(1.0f, [&] { fired += 10; });
  // Even a delay of 0 does not run the handler inside Schedule; it waits for a frame.
  EXPECT_EQ(fired, 0);
  world.Frame();
  EXPECT_EQ(fired, 1);
  world.RunFor(0.9);
  EXPECT_EQ(fired, 1);
  // About 1.05 s of real time has now passed. At a time scale of 0.01 the game clock would have
  // moved only about 0.01 s, far short of the delay.
  world.RunFor(0.15);
  EXPECT_EQ(fired, 11);
  // The fixture does not restore the time scale, so the test does it itself.
  Time::timeScale = 1;
}

TEST_F(PrimarySdk, AdEventsWithoutTheMainLoopOptionWarnOnce) {
  net().Schedule(0, [] {});
  net().Schedule(0, [] {});
  world.Frame();
  EXPECT_EQ(LogSink::Instance().Count("without the main-loop option"), 1u);
  LogSink::Instance().Clear();
  // A new World is used because a warning given only once could stay silent after the first part,
  // and the last check would then prove nothing.
  World other;
  PrimaryAds::SetRaiseAdEventsOnMainLoop(true);
  PrimaryAdNetwork::Instance().Schedule(0, [] {});
  other.Frame();
  EXPECT_FALSE(LogSink::Instance().Contains("without the main-loop option"));
}

TEST_F(PrimarySdk, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  bool second = false;
  // The throwing handler is scheduled first, so the second one runs only if the exception is
  // caught for each handler by itself.
  net().Schedule(0, [] { throw std::runtime_error("boom"); });
  net().Schedule(0, [&] { second = true; });
  world.Frame();
  EXPECT_TRUE(second);
  EXPECT_TRUE(LogSink::Instance().Contains("Exception in an ad event handler: boom"));
}

TEST_F(PrimarySdk, InitializationCompletesLater) {
  int completions = 0;
  PrimaryAds::Initialize([&](const InitializationStatus& s) {
    EXPECT_TRUE(s.ready);
    ++completions;
  });
  EXPECT_FALSE(net().initialized());
  world.RunFor(0.5);
  EXPECT_TRUE(net().initialized());
  EXPECT_EQ(completions, 1);
  int ran = 0;
  PrimaryAds::RunOnMainLoop([&] { ++ran; });
  // Work handed to the main loop waits for the next frame even though the caller is already on the
  // thread that runs frames.
  EXPECT_EQ(ran, 0);
  world.Frame();
  EXPECT_EQ(ran, 1);
}

// ---------------------------------------------------------------- overlay

TEST_F(PrimarySdk, TheOverlayEndsByTheViewersAction) {
  struct Case {
    ViewerAction viewer;
    double endsBy;
    AdOutcome outcome;
  };
  // All ads here last 4 s. The simulated viewer leaves at the end, at 2 s when skipping and at 1 s
  // when closing early.
  const Case cases[] = {{ViewerAction::WatchToEnd, 4.0, AdOutcome::WatchedToEnd},
                        {ViewerAction::Skip, 2.0, AdOutcome::Skipped},
                        {ViewerAction::CloseEarly, 1.0, AdOutcome::ClosedEarly}};
  auto& screen = FullScreenAdPresenter::Instance();
  for (const Case& c : cases) {
    std::optional<AdOutcome> got;
    ASSERT_TRUE(screen.Present({"primary", "interstitial", "unit", 0, 4.0f}, c.viewer, [&](AdOutcome o) { got = o; }));
    // The second ad is refused while the first is up, and the countdown checked below shows that
    // the first goes on undisturbed.
    EXPECT_FALSE(screen.Present({"primary", "interstitial", "other", 0, 4.0f}, c.viewer, nullptr));  // busy
    world.RunFor(c.endsBy - 0.05);
    EXPECT_FALSE(got);
    // This looks 0.05 s before the end. For the skipping viewer that is 1.95 s in, leaving 4 - 2 +
    // 0.05 = 2.05 s.
    EXPECT_NEAR(screen.Countdown(), 4.0 - c.endsBy + 0.05, 0.02);
    world.RunFor(0.1);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.outcome);
    EXPECT_FALSE(screen.showing());
  }
}

TEST_F(PrimarySdk, APlayerClosesTheOverlayEarlyOrAfterTheCountdown) {
  auto& screen = FullScreenAdPresenter::Instance();
  std::optional<AdOutcome> got;
  screen.Present({"primary", "rewarded", "unit", 0, 3.0f}, ViewerAction::Player, [&](AdOutcome o) { got = o; });
  world.RunFor(2);
  screen.Close();
  // The result is read with no frame in between, so Close must call back before it returns. At 2 s
  // of 3 s the ad counts as closed early.
  EXPECT_EQ(got, AdOutcome::ClosedEarly);

  got.reset();
  screen.Present({"primary", "rewarded", "unit", 0, 3.0f}, ViewerAction::Player, [&](AdOutcome o) { got = o; });
  world.RunFor(10);
  EXPECT_FALSE(got);  // waits for the player
  // After 10 s of a 3 s ad the countdown rests at zero and does not go negative.
  EXPECT_EQ(screen.Countdown(), 0.0f);
  screen.Close();
  EXPECT_EQ(got, AdOutcome::WatchedToEnd);
}

// ---------------------------------------------------------------- banners

TEST_F(PrimarySdk, BannerLoadsShowsAndRefusesUseAfterDestroy) {
  auto view = BannerView::Create("unit", AdSize::Banner, AdPosition::Bottom);
  int loaded = 0, impressions = 0;
  view->OnBannerAdLoaded += [&] { ++loaded; };
  view->OnAdImpressionRecorded += [&] { ++impressions; };
  view->LoadAd({});
  EXPECT_FALSE(view->onScreen());
  world.RunFor(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(impressions, 1);
  EXPECT_TRUE(view->onScreen());  // a fresh view shows its ad unless hidden
  view->Hide();
  EXPECT_FALSE(view->onScreen());
  view->Destroy();
  // Destroying twice is allowed; only showing or loading afterwards throws.
  view->Destroy();
  EXPECT_THROW(view->Show(), AdSdkError);
  EXPECT_THROW(view->LoadAd({}), AdSdkError);
  EXPECT_TRUE(net().banners().empty());
}

TEST_F(PrimarySdk, ABannerDestroyedWhileLoadingRaisesNothing) {
  auto view = BannerView::Create("unit", AdSize::SmartBanner, AdPosition::Top);
  bool any = false;
  view->OnBannerAdLoaded += [&] { any = true; };
  view->LoadAd({});
  // The load is still pending here. Destroying the view must cancel its event, and the second that
  // follows is time enough for a banner to load.
  view->Destroy();
  world.RunFor(1);
  EXPECT_FALSE(any);
}

TEST_F(PrimarySdk, BannerLoadFailures) {
  profile().fillBanner = false;
  auto view = BannerView::Create("unit", AdSize::Banner, AdPosition::Top);
  std::optional<LoadAdError> error;
  view->OnBannerAdLoadFailed += [&](const LoadAdError& e) { error = e; };
  view->LoadAd({});
  world.RunFor(1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, kAdErrorNoFill);
  EXPECT_FALSE(view->loaded());

  // Fill is switched back on so that the next failure cannot come from the profile.
  profile().fillBanner = true;
  auto unnamed = BannerView::Create("", AdSize::Banner, AdPosition::Top);
  error.reset();
  unnamed->OnBannerAdLoadFailed += [&](const LoadAdError& e) { error = e; };
  unnamed->LoadAd({});
  world.RunFor(1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, kAdErrorInvalidRequest);
}

// What the interface keeps clear of and what takes touches, asked after each change: the
// boxes are kept between asks, so a change that went unnoticed would show here.
std::string CoverNow(int w = 720, int h = 360) {
  // Gives text such as "the banner ad on @0;" for each box: its name, whether it is on screen or
  // only held, and its left edge cut to a whole number. The order of the boxes is part of what is
  // compared.
  std::string out;
  for (const CoverBox& b : ScreenCover::Instance().Boxes(w, h))
    out += b.name + (b.onScreen ? " on" : " held") + " @" + std::to_string(static_cast<int>(b.rect.x)) + ";";
  return out;
}

TEST_F(PrimarySdk, TheAdCoverFollowsEveryChangeOfTheAds) {
  EXPECT_EQ(CoverNow(), "");
  auto view = BannerView::Create("unit", AdSize::Banner, AdPosition::BottomLeft);
  EXPECT_EQ(CoverNow(), "the banner ad held @0;");  // its place is kept while it loads
  view->LoadAd({});
  world.RunFor(1);
  EXPECT_EQ(CoverNow(), "the banner ad on @0;");
  // The cover is asked at two screen sizes in turn, so boxes kept from the first size must not be
  // reused where the size matters.
  EXPECT_EQ(CoverNow(1440, 720), "the banner ad on @0;");
  view->Hide();
  EXPECT_EQ(CoverNow(), "");
  view->Show();
  EXPECT_EQ(CoverNow(), "the banner ad on @0;");
  auto rect = BannerView::Create("unit", AdSize::MediumRectangle, AdPosition::TopRight);
  // The rectangle is 300 wide and sits at the right edge, so its left edge is 720 - 300 = 420. On
  // the doubled screen its width doubles too, giving 1440 - 600 = 840.
  EXPECT_EQ(CoverNow(), "the banner ad on @0;the medium rectangle ad held @" + std::to_string(720 - 300) + ";");
  EXPECT_EQ(CoverNow(1440, 720), "the banner ad on @0;the medium rectangle ad held @" + std::to_string(1440 - 600) + ";");
  rect.reset();  // let go without Destroy
  EXPECT_EQ(CoverNow(), "the banner ad on @0;");
  net().BeginConsentForm([](bool) {});
  EXPECT_EQ(CoverNow(), "the banner ad on @0;the consent form on @0;");
  // The form's box must be gone directly after the answer, with no frame run in between.
  ASSERT_TRUE(net().AnswerConsentForm(true));
  EXPECT_EQ(CoverNow(), "the banner ad on @0;");
  auto& screen = FullScreenAdPresenter::Instance();
  ASSERT_TRUE(screen.Present({"primary", "interstitial", "unit", 0, 1.0f}, ViewerAction::WatchToEnd, nullptr));
  EXPECT_EQ(CoverNow(), "the banner ad on @0;the full-screen ad on @0;");
  world.RunFor(2);
  EXPECT_EQ(CoverNow(), "the banner ad on @0;");
  view->Destroy();
  EXPECT_EQ(CoverNow(), "");
  // Another world has ads of its own.
  auto kept = BannerView::Create("unit", AdSize::Banner, AdPosition::Top);
  {
    // The outer World still has its banner, yet nothing of it may show while this one is in force.
    World other;
    EXPECT_EQ(CoverNow(), "");
  }
}

// ---------------------------------------------------------------- full-screen ads

template <typename Ad>
std::shared_ptr<Ad> LoadNow(World& world, const std::string& unit = "unit") {
  // The callback writes to this local by reference, so the load has to finish within the second
  // run below, before the function returns. If it does not, the caller gets null.
  std::shared_ptr<Ad> got;
  Ad::Load(unit, {}, [&](std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& e) {
    // This helper is for loads that should succeed; a failed load fails the test here.
    EXPECT_FALSE(e);
    got = ad;
  });
  world.RunFor(1);
  return got;
}

// Records an ad's events as text in the order they come. The handlers keep a pointer to this
// object, so it must stay in place for as long as the watched ad can raise events.
struct Trace {
  std::vector<std::string> events;
  void Watch(FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened += [this] { events.push_back("opened"); };
    ad.OnAdFullScreenContentClosed += [this] { events.push_back("closed"); };
    ad.OnAdFullScreenContentFailed += [this](const AdError& e) { events.push_back("failed " + std::to_string(e.code)); };
    ad.OnAdImpressionRecorded += [this] { events.push_back("impression"); };
    ad.OnAdPaid += [this](const AdValue& v) { events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode); };
  }
};

TEST_F(PrimarySdk, RewardIsEarnedOnlyWhenWatchedToTheEnd) {
  const std::pair<ViewerAction, int> cases[] = {
      {ViewerAction::WatchToEnd, 1}, {ViewerAction::Skip, 0}, {ViewerAction::CloseEarly, 0}};
  for (auto [viewer, rewards] : cases) {
    profile().viewer = viewer;
    // The ad is loaded anew for each viewer, since one that has been shown cannot be shown again.
    auto ad = LoadNow<RewardedAd>(world);
    ASSERT_TRUE(ad && ad->CanShowAd());
    Trace t;
    t.Watch(*ad);
    int earned = 0;
    ad->Show([&](const Reward& r) {
      EXPECT_GT(r.amount, 0);
      // The reward falls between the payment and the close, so the last event recorded at this
      // moment must be the payment.
      EXPECT_EQ(t.events.back(), "paid 12000 USD");  // the reward comes before the close
      ++earned;
    });
    // Showing uses the ad up at once, before any of its events has arrived.
    EXPECT_FALSE(ad->CanShowAd());  // an ad is shown once
    EXPECT_TRUE(t.events.empty());
    world.RunFor(11);
    EXPECT_EQ(earned, rewards);
    // Impression and payment come however the viewer behaves; only the reward depends on watching
    // to the end.
    EXPECT_EQ(t.events, (std::vector<std::string>{"opened", "impression", "paid 12000 USD", "closed"}));
  }
}

TEST_F(PrimarySdk, ShowsThatCannotStartReportAFailure) {
  auto first = LoadNow<InterstitialAd>(world);
  auto second = LoadNow<InterstitialAd>(world);
  Trace a, b;
  a.Watch(*first);
  b.Watch(*second);
  first->Show();
  // The refused ad reports its failure on the next frame, and that is the only event it raises.
  second->Show();  // the screen is taken
  world.Frame();
  EXPECT_EQ(b.events, std::vector<std::string>{"failed " + std::to_string(kAdErrorAlreadyShowing)});
  // Waits for the first ad to end, so that the next failure is for an ad already used and not for
  // a screen still taken.
  world.RunFor(6);
  first->Show();  // already shown
  world.Frame();
  EXPECT_EQ(a.events.back(), "failed " + std::to_string(kAdErrorNotReady));

  // This setting affects showing, not loading, so the third ad still loads before it fails.
  profile().showFails = true;
  auto third = LoadNow<AppOpenAd>(world);
  Trace c;
  c.Watch(*third);
  third->Show();
  world.Frame();
  EXPECT_EQ(c.events, std::vector<std::string>{"failed " + std::to_string(kAdErrorShowFailed)});
  EXPECT_FALSE(FullScreenAdPresenter::Instance().showing());

  third->Destroy();
  // Using a destroyed ad throws, unlike the failures above, which arrive as events.
  EXPECT_THROW(third->Show(), AdSdkError);
}

TEST_F(PrimarySdk, LoadedAdsExpire) {
  profile().adExpirySeconds = 5;
  auto ad = LoadNow<InterstitialAd>(world);
  EXPECT_TRUE(ad->CanShowAd());
  // The ad may already have aged by up to 1 s inside the load helper. Five more seconds bring it
  // to its limit of 5 wherever in that second it loaded.
  world.RunFor(5);
  EXPECT_FALSE(ad->CanShowAd());
  auto fresh = LoadNow<InterstitialAd>(world);
  fresh->Expire();
  EXPECT_FALSE(fresh->CanShowAd());
}

TEST_F(PrimarySdk, FullScreenLoadFailures) {
  profile().fillInterstitial = false;
  std::optional<LoadAdError> error;
  // Starts as true so that a callback bringing a null ad can be told from no callback at all.
  bool gotAd = true;
  InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const std::optional<LoadAdError>& e) {
    gotAd = ad != nullptr;
    error = e;
  });
  world.RunFor(1);
  EXPECT_FALSE(gotAd);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetMessage(), "No fill.");
  // Other formats still fill; an empty unit never does.
  EXPECT_TRUE(LoadNow<RewardedAd>(world));
  RewardedAd::Load("", {}, [&](std::shared_ptr<RewardedAd> ad, const std::optional<LoadAdError>& e) {
    EXPECT_FALSE(ad);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, kAdErrorInvalidRequest);
  });
  world.RunFor(1);
}

// ---------------------------------------------------------------- consent

TEST_F(PrimarySdk, ConsentUpdateSetsTheStatusForThisUser) {
  struct Case {
    ConsentStatus stored;
    bool required;
    const char* error;
    ConsentStatus after;
  };
  // When consent is required, Unknown and NotRequired both become Required, while consent already
  // obtained is kept. An update that fails with "offline" leaves the stored status as it was.
  const Case cases[] = {{ConsentStatus::Unknown, false, "", ConsentStatus::NotRequired},
                        {ConsentStatus::Unknown, true, "", ConsentStatus::Required},
                        {ConsentStatus::Obtained, true, "", ConsentStatus::Obtained},
                        {ConsentStatus::NotRequired, true, "", ConsentStatus::Required},
                        {ConsentStatus::Obtained, true, "offline", ConsentStatus::Obtained},
                        {ConsentStatus::Unknown, true, "offline", ConsentStatus::Unknown}};
  for (const Case& c : cases) {
    net().SetConsentStatus(c.stored);
    profile().consentRequired = c.required;
    profile().consentUpdateError = c.error;
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // error.
    std::optional<std::optional<FormError>> result;
    ConsentInformation::Update({}, [&](const std::optional<FormError>& e) { result = e; });
    world.RunFor(1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->has_value(), *c.error != '\0');
    EXPECT_EQ(ConsentInformation::consentStatus(), c.after);
  }
  ConsentInformation::Reset();
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

TEST_F(PrimarySdk, TheConsentFormAsThePlayerAnswersIt) {
  struct Case {
    ConsentAnswer answer;
    const char* formError;
    ConsentStatus after;
    bool error;
  };
  // Refusing leaves the status at Required, so there is no separate refused state here. A broken
  // form also leaves it there, even with the answer set to Give, and reports an error.
  const Case cases[] = {{ConsentAnswer::Give, "", ConsentStatus::Obtained, false},
                        {ConsentAnswer::Refuse, "", ConsentStatus::Required, false},
                        {ConsentAnswer::Give, "form broken", ConsentStatus::Required, true}};
  for (const Case& c : cases) {
    net().SetConsentStatus(ConsentStatus::Required);
    profile().consentAnswer = c.answer;
    profile().consentFormError = c.formError;
    // Counted instead of flagged, so a completion raised twice would fail.
    int calls = 0;
    bool error = false;
    ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e) {
      ++calls;
      error = e.has_value();
    });
    world.RunFor(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ConsentInformation::consentStatus(), c.after);
    EXPECT_FALSE(net().consentFormShowing());
  }

  // No form needed: the completion comes at once (next frame) and nothing is shown.
  net().SetConsentStatus(ConsentStatus::NotRequired);
  int calls = 0;
  ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>&) { ++calls; });
  world.Frame();
  EXPECT_EQ(calls, 1);

  // A form for the player waits for an answer.
  net().SetConsentStatus(ConsentStatus::Required);
  profile().consentAnswer = ConsentAnswer::Player;
  profile().consentFormError = "";
  calls = 0;
  ConsentForm::LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>&) { ++calls; });
  // Half a minute passes without an answer, and the form neither times out nor completes.
  world.RunFor(30);
  EXPECT_TRUE(net().consentFormShowing());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(net().AnswerConsentForm(false));
  // The late answer is turned down and changes nothing: the status below is still Required
  // although this one would have given consent.
  EXPECT_FALSE(net().AnswerConsentForm(true));  // answered already
  world.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required);
}

}  // namespace
}  // namespace engine

// The simulated secondary network: initialisation, loads and shows by placement name, and
// the listener calls each outcome makes.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/secondary_network.h"

namespace engine {
namespace {

// Flattens the callbacks of all three listener interfaces into one ordered list of strings, so a
// single comparison checks both what was called and in which order. Errors are kept as the enum's
// number and their message text is dropped, so the expectations don't depend on its wording.
struct Recorder : SecondaryInitializationListener, SecondaryLoadListener, SecondaryShowListener {
  std::vector<std::string> calls;
  void OnInitializationComplete() override { calls.push_back("init complete"); }
  void OnInitializationFailed(SecondaryInitializationError e, const std::string&) override {
    calls.push_back("init failed " + std::to_string(static_cast<int>(e)));
  }
  void OnSecondaryAdLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
  void OnSecondaryFailedToLoad(const std::string& p, SecondaryLoadError e, const std::string&) override {
    calls.push_back("load failed " + p + " " + std::to_string(static_cast<int>(e)));
  }
  void OnSecondaryShowFailure(const std::string& p, SecondaryShowError e, const std::string&) override {
    calls.push_back("show failed " + p + " " + std::to_string(static_cast<int>(e)));
  }
  void OnSecondaryShowStart(const std::string& p) override { calls.push_back("start " + p); }
  void OnSecondaryShowClick(const std::string& p) override { calls.push_back("click " + p); }
  void OnSecondaryShowComplete(const std::string& p, SecondaryShowCompletionState s) override {
    calls.push_back("complete " + p + " " + SecondaryShowCompletionStateName(s));
  }
  // Gives an empty string when nothing was recorded, so a missing callback fails the comparison
  // instead of calling back() on an empty vector.
  std::string last() const { return calls.empty() ? "" : calls.back(); }
};

// Has to format an error just as Recorder does, since the expected strings are built with it.
std::string Code(auto e) { return std::to_string(static_cast<int>(e)); }

class SecondarySdk : public ::testing::Test {
 protected:
  SecondaryAdNetwork& net() { return SecondaryAdNetwork::Instance(); }
  AdSandboxProfile& profile() { return AdSandbox::Instance().mutableProfile(); }
  // The outcome arrives as the world runs, not inside Initialize. A failed ASSERT here returns
  // from Init alone and the calling test goes on. Success also leaves "init complete" in r.calls.
  void Init() {
    net().Initialize("1234", true, &r);
    world.RunFor(1);
    ASSERT_TRUE(net().isInitialized());
  }
  World world;
  Recorder r;
};

TEST_F(SecondarySdk, InitialisationOutcomes) {
  struct Case {
    const char* name;
    std::function<void(AdSandboxProfile&)> edit;
    std::string gameId;
    std::string expected;
  };
  const Case cases[] = {
      {"ok", nullptr, "1234", "init complete"},
      {"empty id", nullptr, "", "init failed " + Code(SecondaryInitializationError::InvalidArgument)},
      {"unsupported", [](AdSandboxProfile& p) { p.secondarySupported = false; }, "1234",
       "init failed " + Code(SecondaryInitializationError::InternalError)},
      {"init error", [](AdSandboxProfile& p) { p.secondaryInitError = "down"; }, "1234",
       "init failed " + Code(SecondaryInitializationError::InternalError)},
  };
  for (const Case& c : cases) {
    World w;
    Recorder rec;
    if (c.edit) c.edit(AdSandbox::Instance().mutableProfile());
    auto& n = SecondaryAdNetwork::Instance();
    n.Initialize(c.gameId, false, &rec);
    EXPECT_TRUE(rec.calls.empty()) << c.name;
    w.RunFor(1);
    EXPECT_EQ(rec.calls, std::vector<std::string>{c.expected}) << c.name;
    // The "ok" row runs first on the same singleton, so the false expected in later rows also
    // shows that its success does not carry over.
    EXPECT_EQ(n.isInitialized(), c.expected == "init complete") << c.name;
  }
}

TEST_F(SecondarySdk, LoadsNeedAnInitialisedNetworkAKnownPlacementAndAFill) {
  net().Load("Interstitial_Android", &r);
  world.RunFor(1);
  EXPECT_EQ(r.last(), "load failed Interstitial_Android " + Code(SecondaryLoadError::InitializeFailed));
  Init();
  net().Load("Nope", &r);
  world.RunFor(1);
  EXPECT_EQ(r.last(), "load failed Nope " + Code(SecondaryLoadError::InvalidArgument));
  // The network is up and the placement is known, so only the missing fill can refuse this load.
  // The later load of the same placement shows that the refusal does not stick.
  profile().fillSecondary = false;
  net().Load("Rewarded_Android", &r);
  world.RunFor(1);
  EXPECT_EQ(r.last(), "load failed Rewarded_Android " + Code(SecondaryLoadError::NoFill));
  EXPECT_FALSE(net().ready("Rewarded_Android"));
  profile().fillSecondary = true;
  net().Load("Rewarded_Android", &r);
  world.RunFor(1);
  EXPECT_EQ(r.last(), "loaded Rewarded_Android");
  EXPECT_TRUE(net().ready("Rewarded_Android"));
}

TEST_F(SecondarySdk, AShowStartsCompletesAndUsesUpThePlacement) {
  net().Show("Rewarded_Android", &r);
  world.Frame();
  EXPECT_EQ(r.last(), "show failed Rewarded_Android " + Code(SecondaryShowError::NotInitialized));
  Init();
  net().Show("Rewarded_Android", &r);
  world.Frame();
  EXPECT_EQ(r.last(), "show failed Rewarded_Android " + Code(SecondaryShowError::NotReady));

  profile().playerClicks = true;
  net().Load("Rewarded_Android", &r);
  world.RunFor(1);
  // Drops the earlier failures and the load, so the full sequence compared below starts with this
  // show.
  r.calls.clear();
  net().Show("Rewarded_Android", &r);
  EXPECT_TRUE(r.calls.empty());
  world.Frame();
  EXPECT_EQ(r.last(), "start Rewarded_Android");
  ASSERT_TRUE(FullScreenAdPresenter::Instance().current());
  EXPECT_EQ(FullScreenAdPresenter::Instance().current()->format, "rewarded");
  // Long enough for the ad to play out. The click sits between start and completion because
  // playerClicks is set.
  world.RunFor(10.1);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"start Rewarded_Android", "click Rewarded_Android",
                                               "complete Rewarded_Android COMPLETED"}));
  EXPECT_FALSE(net().ready("Rewarded_Android"));

  // The load still has to succeed here: without it the show would fail with NotReady, as it did
  // above, and not with VideoPlayerError.
  profile().showFails = true;
  net().Load("Interstitial_Android", &r);
  world.RunFor(1);
  net().Show("Interstitial_Android", &r);
  world.Frame();
  EXPECT_EQ(r.last(), "show failed Interstitial_Android " + Code(SecondaryShowError::VideoPlayerError));
}

TEST_F(SecondarySdk, AForgottenListenerHearsNothingMore) {
  Init();
  net().Load("Interstitial_Android", &r);
  world.RunFor(1);
  net().Show("Interstitial_Android", &r);
  net().Load("Rewarded_Android", &r);
  // A show and a load are both outstanding now, as the world has not run since they were
  // requested. Forget has to silence both.
  r.calls.clear();
  net().Forget(&r);
  world.RunFor(8);
  EXPECT_TRUE(r.calls.empty());
}

}  // namespace
}  // namespace engine

// The timed loading screen, from the menus into the race and from the race back out.
#include <gtest/gtest.h>

#include "menus/loading_screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "race/flow_world.h"
#include "services/ads/velko_ads_network.h"

namespace game {
namespace {

using engine::GameObject;

// Both Loading Screen and 4_Gamplay build the same panel, so one component is tested in both
// directions and the scene it stands in makes the difference. A test sets withAds and startFill
// before it loads a scene, because BuildScreen reads them during the load.
class Loading : public testing::FlowWorld {
 protected:
  Loading() {
    auto empty = [](engine::Scene&) { GameObject::Create("SceneRoot"); };
    auto withScreen = [this](engine::Scene&) { BuildScreen(); };
    // The order fixes the build indexes: 0_MainMenu is 1 and 4_Gamplay is 4.
    world.SetBuildList({{"Startup", empty},
                        {"0_MainMenu", empty},
                        {"Garage", empty},
                        {"Loading Screen", withScreen},
                        {"4_Gamplay", withScreen}});
  }
  void BuildScreen() {
    // The instance check keeps a later load from adding a second manager while one is registered.
    // The manager is disabled at once, yet the screen's requests still go through it.
    if (withAds && !VelkoAdsNetwork::instance) GameObject::Create("Ads").AddComponent<VelkoAdsNetwork>().SetEnabled(false);
    engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
    GameObject& panel = engine::ui::CreatePanel("loadingpanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
    auto& bar = engine::ui::CreateImage("filling", panel.transform(), {0, 0}, {400, 20});
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(startFill);
    screen = &panel.AddComponent<LoadingScreen>();
    screen->filling = &bar.gameObject();
    // Both panels start hidden, so one that a test finds active was shown by the screen itself.
    // The references are set after the component is added and are in place before the first frame.
    screen->LoadingAD = &GameObject::Create("LoadingAD", &panel.transform());
    screen->Loading = &GameObject::Create("Loading", &panel.transform());
    screen->LoadingAD->SetActive(false);
    screen->Loading->SetActive(false);
  }
  void Open(const char* scene) {
    world.LoadScene(scene);
    world.Frame();
    // The frame just run has already moved the clock, so one deltaTime is taken off. Durations
    // measured from here then include the screen's first frame.
    opened = engine::Time::time - engine::Time::deltaTime;
  }
  float fill() const { return screen->filling->GetComponent<engine::Image>()->fillAmount(); }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  // Frames until the active scene changes; the game time that took.
  double RunUntilLeft() {
    // The name is copied because the active scene changes under the loop. The limit of 20 s ends
    // the loop when the screen never leaves, and the scene check in the test then fails instead of
    // hanging. Open must run first, as it sets the starting time.
    const std::string from = Scene();
    while (Scene() == from && engine::Time::time - opened < 20) world.Frame();
    return engine::Time::time - opened;
  }

  bool withAds = true;
  float startFill = 0.0f;
  LoadingScreen* screen = nullptr;
  double opened = 0;
};

TEST_F(Loading, FromTheMenusItFillsThenLeadsToTheRace) {
  Open("Loading Screen");
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  const auto& requests = engine::AdRequestLog::Instance().entries();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], "HideBanner");
  EXPECT_EQ(requests[1], "ShowCustomBanner");
  EXPECT_TRUE(screen->LoadingAD->activeSelf());
  EXPECT_FALSE(screen->Loading->activeSelf());

  // At 0.135 of the bar per second, half is reached after 0.5 / 0.135 = 3.70 s. The two runs stop
  // on either side of that moment, at about 3.6 s and 3.8 s.
  world.RunFor(3.6);
  EXPECT_FALSE(Logged("AD SHOW"));
  world.RunFor(0.2);
  EXPECT_TRUE(Logged("AD SHOW"));
  EXPECT_TRUE(screen->isOk);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);

  const double took = RunUntilLeft();
  // The screen leaves at a fill of 0.95, so 0.95 / 0.135 gives about 7.04 s. The tolerance leaves
  // room for whole frames.
  EXPECT_NEAR(took, 0.95 / 0.135, 0.05);
  EXPECT_EQ(Scene(), "4_Gamplay");
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
  EXPECT_EQ(AdRequests("HideCustomBanner"), 1u);
  EXPECT_FALSE(engine::AudioListener::pause);
  // The bar stays above half for many frames, but the half-way line must be logged once only.
  EXPECT_EQ(LogCount("AD SHOW"), 1u);
}

TEST_F(Loading, FromTheRaceItSilencesTheListenerAndLeadsToTheMainMenu) {
  Open("4_Gamplay");
  // Raised to 1 here so that the 0 found at the end must have been set on the way out.
  engine::AudioListener::volume = 1.0f;  // the race's own sound rules run meanwhile
  RunUntilLeft();
  EXPECT_EQ(Scene(), "0_MainMenu");
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_TRUE(engine::AudioListener::pause);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
}

TEST_F(Loading, OfflineShowsTheOtherPanelAndBothStayWhenTheConnectionChanges) {
  SetOnline(false);
  Open("Loading Screen");
  EXPECT_TRUE(screen->Loading->activeSelf());
  EXPECT_FALSE(screen->LoadingAD->activeSelf());
  SetOnline(true);
  world.Frame();
  EXPECT_TRUE(screen->Loading->activeSelf());
  EXPECT_TRUE(screen->LoadingAD->activeSelf());
}

TEST_F(Loading, KeepsFullSpeedUnderAPausedRace) {
  Open("4_Gamplay");
  // Set after Open has run the first frame, so this shows that the screen restores the scale while
  // it runs and not just at its start.
  engine::Time::timeScale = 0.01f;
  world.Frame();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(Loading, AFullBarLogsHalfWayFirstAndLeavesOnTheNextFrame) {
  // 0.97 is past both the half-way mark and the leaving mark of 0.95. The two steps must still
  // take separate frames, and the scene change shows one frame after the ad request.
  startFill = 0.97f;
  world.LoadScene("Loading Screen");
  world.Frame();  // the screen's first frame: the half-way line only
  EXPECT_EQ(LogCount("AD SHOW"), 1u);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
  world.Frame();
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
  world.Frame();
  EXPECT_EQ(Scene(), "4_Gamplay");
}

TEST_F(Loading, WithoutTheAdManagerItStillMovesOn) {
  withAds = false;
  Open("Loading Screen");
  RunUntilLeft();
  EXPECT_EQ(Scene(), "4_Gamplay");
  EXPECT_TRUE(Logged("LoadingScreen on loadingpanel: the ad manager is missing"));
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
}

TEST_F(Loading, WithoutItsImageTheBarWaitsAndSaysWhy) {
  Open("Loading Screen");
  // The pointer is kept because fill() reads through screen->filling, which has to be put back
  // before the last check.
  GameObject* bar = screen->filling;
  screen->filling = nullptr;
  // Ten seconds is well beyond the 7.04 s of a normal run, so a bar that went on counting without
  // its image would have left the scene. The message must appear once, not once per frame.
  world.RunFor(10.0);
  EXPECT_EQ(Scene(), "Loading Screen");
  EXPECT_EQ(LogCount("LoadingScreen on loadingpanel: the filled image of filling is missing"), 1u);
  screen->filling = bar;
  EXPECT_LT(fill(), 0.95f);
}

}  // namespace
}  // namespace game

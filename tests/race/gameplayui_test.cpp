// The second in-race interface: pause, resume, restart and the two ways to the menu.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/device/screen.h"
#include "platform/physics/rigidbody.h"
#include "race/flow_world.h"
#include "race/gameplayui.h"
#include "services/ads/velko_ads_network.h"

namespace game {
namespace {

using engine::GameObject;

class AltInterface : public testing::FlowWorld {
 protected:
  AltInterface() {
    auto empty = [](engine::Scene&) { GameObject::Create("MenuRoot"); };
    world.SetBuildList({{"MainMenu", empty}, {"Gameplay", [this](engine::Scene&) { BuildGameplay(); }}});
  }
  // Runs on each load of the Gameplay scene, so after a restart ui points at the new scene's
  // interface and pointers taken earlier are stale.
  void BuildGameplay() {
    // The component is disabled but still takes requests: the online menu test sees its
    // ShowInterstitial in the log.
    if (withAds) GameObject::Create("Ads").AddComponent<VelkoAdsNetwork>().SetEnabled(false);
    ui = &GameObject::Create("UI").AddComponent<gameplayui>();
    // Addresses of the four fields, so the loop can fill bike1 to bike4 by index; gravity is off
    // so the bodies don't fall while frames run.
    GameObject** bikes[] = {&ui->bike1, &ui->bike2, &ui->bike3, &ui->bike4};
    for (int i = 0; i < 4; ++i) {
      GameObject& bike = GameObject::Create(std::string("bike") + char('1' + i));
      bike.AddComponent<engine::Rigidbody>().useGravity = false;
      *bikes[i] = &bike;
    }
    auto& click = GameObject::Create("buttonsound").AddComponent<engine::AudioSource>();
    click.playOnAwake = false;
    ui->buttonsound = &click;
    for (auto [field, name] : {std::pair{&ui->pausepanel, "pausepanel"}, {&ui->loadingpanel, "loadingpanel"},
                               {&ui->loadingad, "loadingad"}}) {
      *field = &GameObject::Create(name);
      (*field)->SetActive(false);
    }
  }
  // The frame lets the loaded scene run once, so a test acts on an interface that has started.
  void Load() {
    world.LoadScene("Gameplay");
    world.Frame();
  }
  std::vector<engine::Rigidbody*> Bodies() const {
    return {ui->bike1->GetComponent<engine::Rigidbody>(), ui->bike2->GetComponent<engine::Rigidbody>(),
            ui->bike3->GetComponent<engine::Rigidbody>(), ui->bike4->GetComponent<engine::Rigidbody>()};
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  // Frames until this much real time has passed since `from`.
  void RunRealTo(double from, double seconds) {
    while (engine::Time::unscaledTime - from < seconds - 1e-9) world.Frame();
  }

  // Read while the scene is being built, so a test must change it before Load().
  bool withAds = true;
  gameplayui* ui = nullptr;
};

TEST_F(AltInterface, StartKeepsTheScreenOnAtFullSpeed) {
  // A value other than 1 beforehand, so the check below can't pass on a time scale that was simply
  // left alone.
  engine::Time::timeScale = 0.01f;
  Load();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(static_cast<int>(engine::Screen::sleepTimeout), engine::SleepTimeout::NeverSleep);
}

TEST_F(AltInterface, PauseFreezesEverythingAndResumeLetsGo) {
  Load();
  ui->pauseBtn();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  for (engine::Rigidbody* body : Bodies()) EXPECT_TRUE(body->isKinematic);
  // The listener's volume is 0 during the pause, so the click is heard only if its source ignores
  // that volume.
  EXPECT_TRUE(ui->buttonsound->ignoreListenerVolume);
  EXPECT_TRUE(ui->pausepanel->activeSelf());

  ui->resumebtn();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  for (engine::Rigidbody* body : Bodies()) EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(ui->pausepanel->activeSelf());
}

TEST_F(AltInterface, RestartReloadsTheGameplayScene) {
  Load();
  ui->pauseBtn();
  ui->restartbtn();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // Still the old scene's panel: the reload takes place in the next frame, which also replaces
  // what ui points at.
  EXPECT_TRUE(ui->loadingpanel->activeSelf());
  world.Frame();
  EXPECT_EQ(Scene(), "Gameplay");
  EXPECT_FALSE(ui->loadingpanel->activeSelf());  // the fresh scene's panel
}

TEST_F(AltInterface, MenuOfflineShowsTheLoadingPanelForFourRealSeconds) {
  SetOnline(false);
  Load();
  ui->pauseBtn();
  ui->menubtn();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  engine::Time::timeScale = 0.0f;  // real-time waits go on even with game time stopped
  const double from = engine::Time::unscaledTime;
  EXPECT_TRUE(ui->loadingpanel->activeSelf());
  EXPECT_FALSE(ui->loadingad->activeSelf());
  // Both runs measure from the same moment, so the second adds about 0.2 s; 3.9 and 4.1 bracket
  // the four-second wait.
  RunRealTo(from, 3.9);
  EXPECT_EQ(Scene(), "Gameplay");
  RunRealTo(from, 4.1);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
}

TEST_F(AltInterface, MenuOnlineShowsTheAdPanelThenAsksForAnInterstitialOnTheWay) {
  Load();
  ui->menubtn();
  const double from = engine::Time::unscaledTime;
  EXPECT_TRUE(ui->loadingad->activeSelf());
  EXPECT_FALSE(ui->loadingpanel->activeSelf());
  // Stops just short of two seconds; the loop below then finds the exact frame of the request,
  // whatever the frame length.
  RunRealTo(from, 1.9);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
  // The request, then the menu one frame later, whether or not an ad shows.
  while (AdRequests("ShowInterstitial") == 0) world.Frame();
  EXPECT_EQ(Scene(), "Gameplay");
  // The first frame covers the gap between the request and the move to the menu, the second gives
  // the scene load time to take place.
  world.Frame();
  world.Frame();
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
}

TEST_F(AltInterface, MenuOnlineWithoutAnAdManagerStillReachesTheMenu) {
  withAds = false;
  Load();
  ui->menubtn();
  // Two seconds of ad panel plus a margin for the frames around the request and the load. With no
  // manager the request step must log and carry on, or the player would stay on the panel.
  world.RunFor(2.2);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_TRUE(Logged("gameplayui on UI: the ad manager is missing"));
}

}  // namespace
}  // namespace game

/*
 * Runs a pause panel and the ways out of a race by changing global engine state: the time scale,
 * the listener volume and the loaded scene. Pausing and resuming are mirror images that also
 * switch the four bikes between kinematic and simulated. Leaving for the menu goes through one of
 * two coroutines, chosen by whether the device is online, and both end by loading the same scene.
 * Both set the time scale back to 1 before they leave, as restarting does.
 */
#include "race/gameplayui.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/screen.h"
#include "platform/physics/rigidbody.h"
#include "services/ads/velko_ads_network.h"

namespace game {

namespace {
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kGameScene = "Gameplay";
// Counted in real seconds: the offline way to the menu holds its panel for 4, the online way for 2
// plus one frame.
constexpr float kLoadingSeconds = 4.0f;
constexpr float kAdPanelSeconds = 2.0f;
}  // namespace

const engine::ClassInfo& gameplayui::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<gameplayui>("gameplayui")
                                                      .Op("pauseBtn", &gameplayui::pauseBtn)
                                                      .Op("resumebtn", &gameplayui::resumebtn)
                                                      .Op("restartbtn", &gameplayui::restartbtn)
                                                      .Op("menubtn", &gameplayui::menubtn)
                                                      .Op("Showloadingscreen", &gameplayui::Showloadingscreen)
                                                      .Op("showadscreen", &gameplayui::showadscreen)
                                                      .Field("loadingpanel", &gameplayui::loadingpanel)
                                                      .Field("loadingad", &gameplayui::loadingad)
                                                      .Field("bike1", &gameplayui::bike1)
                                                      .Field("bike2", &gameplayui::bike2)
                                                      .Field("bike3", &gameplayui::bike3)
                                                      .Field("bike4", &gameplayui::bike4)
                                                      .Field("buttonsound", &gameplayui::buttonsound)
                                                      .Field("pausepanel", &gameplayui::pausepanel));
  return info;
}

void gameplayui::Start() {
  engine::Screen::sleepTimeout = engine::SleepTimeout::NeverSleep;
  // The time scale is global and outlives a scene load, so a scene entered while it was still 0
  // would stand frozen without this.
  engine::Time::timeScale = 1.0f;
}

// Works through the bikes in order and stops at the first one without a body. If bike3 is missing,
// bike1 and bike2 are switched, while bike3 and bike4 keep their state.
void gameplayui::SetBikesKinematic(bool on) {
  engine::GameObject* const bikes[] = {bike1, bike2, bike3, bike4};
  const char* const names[] = {"bike1", "bike2", "bike3", "bike4"};
  for (int i = 0; i < 4; ++i) {
    // A null bike and a bike without a Rigidbody both end up as a null body, so the one check
    // below covers both cases.
    auto* body = bikes[i] ? bikes[i]->GetComponent<engine::Rigidbody>() : nullptr;
    if (!missing_.Present(body, *this, std::string("the physics body of ") + names[i])) return;
    body->isKinematic = on;
  }
}

void gameplayui::pauseBtn() {
  engine::Time::timeScale = 0.0f;
  engine::AudioListener::volume = 0.0f;
  SetBikesKinematic(true);
  // The listener volume is 0 during the pause, so the button sound can be heard only if it ignores
  // that volume. The flag is not taken back on resume, where the volume is 1 again.
  if (missing_.Present(buttonsound, *this, "buttonsound")) buttonsound->ignoreListenerVolume = true;
  if (missing_.Present(pausepanel, *this, "pausepanel")) pausepanel->SetActive(true);
}

void gameplayui::resumebtn() {
  engine::Time::timeScale = 1.0f;
  engine::AudioListener::volume = 1.0f;
  // Must undo exactly what pausing did: a body left kinematic would no longer answer to forces.
  SetBikesKinematic(false);
  if (missing_.Present(pausepanel, *this, "pausepanel")) pausepanel->SetActive(false);
}

void gameplayui::restartbtn() {
  engine::Time::timeScale = 1.0f;
  // The panel goes up before the load is requested so that it covers the change; without a panel
  // the restart still goes ahead.
  if (missing_.Present(loadingpanel, *this, "loadingpanel")) loadingpanel->SetActive(true);
  engine::SceneManager::LoadScene(kGameScene);
}

void gameplayui::menubtn() {
  // The waits below run on real time and do not need this; it keeps the pause from carrying over
  // into the menu scene.
  engine::Time::timeScale = 1.0f;
  if (DeviceOnline())
    StartCoroutine(showadscreen());
  else
    StartCoroutine(Showloadingscreen());
}

engine::Sequence gameplayui::Showloadingscreen() {
  if (missing_.Present(loadingpanel, *this, "loadingpanel")) loadingpanel->SetActive(true);
  co_await engine::WaitRealtime(kLoadingSeconds);
  engine::SceneManager::LoadScene(kMenuScene);
}

engine::Sequence gameplayui::showadscreen() {
  if (missing_.Present(loadingad, *this, "loadingad")) loadingad->SetActive(true);
  co_await engine::WaitRealtime(kAdPanelSeconds);
  // The main menu never waits for the ad: it is loaded one frame after the request.
  if (missing_.Present(VelkoAdsNetwork::instance, *this, "the ad manager")) VelkoAdsNetwork::instance->ShowInterstitial();
  // Gives the request one frame to take effect before the scene that made it is replaced. A
  // missing ad manager is reported and the menu still loads.
  co_await engine::NextFrame();
  engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace game

/*
 * Drives a menu whose exit dialog and policy panel share the isPress flag. The methods that open a
 * panel do nothing while it is set, so one panel cannot open over the other, and the buttons that
 * close a panel clear it. Start sets the flag itself when it opens the policy panel, which keeps
 * the back key from raising the exit dialog until the player answers.
 */
#include "menus/main_menu.h"

#include "core/saved_prefs.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"

namespace game {

using engine::GameObject;

namespace {
// Scene references may be unset; a null one is skipped.
void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

const engine::ClassInfo& MainMenu::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<MainMenu>("MainMenu")
                                                      .Op("BtnPlay", &MainMenu::BtnPlay)
                                                      .Op("BtnPrivacyPolicy", &MainMenu::BtnPrivacyPolicy)
                                                      .Op("BtnAccept", &MainMenu::BtnAccept)
                                                      .Op("BtnDecline", &MainMenu::BtnDecline)
                                                      .Op("BtnSiteLink", &MainMenu::BtnSiteLink)
                                                      .Op("BtnRateUs", &MainMenu::BtnRateUs)
                                                      .Op("BtnYes", &MainMenu::BtnYes)
                                                      .Op("BtnNo", &MainMenu::BtnNo)
                                                      .Op("BtnExit", &MainMenu::BtnExit)
                                                      .Field("dailog", &MainMenu::dailog)
                                                      .Field("policy", &MainMenu::policy)
                                                      .Field("click", &MainMenu::click)
                                                      .Field("isPress", &MainMenu::isPress)
                                                      .Field("privacyPolicyURL", &MainMenu::privacyPolicyURL)
                                                      .Field("secondStoreURL", &MainMenu::secondStoreURL));
  return info;
}

void MainMenu::PlayClick() {
  if (click) click->Play();
}

// Time scale and listener pause are global, so an earlier scene can leave them changed;
// LoadingScreen::Leave, for one, pauses the listener.
void MainMenu::Start() {
  engine::Time::timeScale = 1.0f;
  engine::AudioListener::pause = false;
  // Also a scene field, so it is cleared before the policy check decides its starting value.
  isPress = false;
  if (GameObject* named = GameObject::Find("AudioSource"))
    if (auto* source = named->GetComponent<engine::AudioSource>()) source->volume = 1.0f;
  if (_SavedPrefs::GetPolicy() != 1) {
    isPress = true;
    Show(policy, true);
  }
}

void MainMenu::Update() {
  engine::Screen::orientation = engine::ScreenOrientation::LandscapeLeft;
  // GetKey stays true while the key is held; isPress makes the repeated calls of BtnExit do
  // nothing.
  if (engine::Input::GetKey(engine::KeyCode::Escape)) BtnExit();
}

void MainMenu::BtnPlay() {
  PlayClick();
  // Goes by build order, so the scene to play must directly follow this one.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex + 1);
}

void MainMenu::BtnPrivacyPolicy() {
  if (isPress) return;
  PlayClick();
  isPress = true;
  Show(policy, true);
}

void MainMenu::BtnAccept() {
  PlayClick();
  isPress = false;
  _SavedPrefs::SetPolicy(1);
  Show(policy, false);
}

// Closes the panel without storing an answer, so a policy not yet accepted is shown again at the
// next Start.
void MainMenu::BtnDecline() {
  PlayClick();
  isPress = false;
  Show(policy, false);
}

void MainMenu::BtnSiteLink() {
  PlayClick();
  engine::Application::OpenURL(privacyPolicyURL);
}

void MainMenu::BtnRateUs() {
  PlayClick();
  engine::Application::OpenURL(secondStoreURL);
}

void MainMenu::BtnYes() {
  PlayClick();
  engine::Application::Quit();
}

// Clearing isPress is what lets the back key open the dialog again.
void MainMenu::BtnNo() {
  PlayClick();
  isPress = false;
  Show(dailog, false);
}

void MainMenu::BtnExit() {
  if (isPress) return;
  isPress = true;
  Show(dailog, true);
}

}  // namespace game

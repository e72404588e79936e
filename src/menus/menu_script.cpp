/*
 * Switches a menu scene between its start, level, settings, policy and quit panels, and leads on
 * to the garage or the race. Start first applies the flags left for it by the garage, then
 * restores sound, music and vibration from the prefs. The button handlers share two flags:
 * IsMainMenu holds off the back key's quit panel, and PlaytoLevel tells BackButtons that
 * StartButton opened the level panel. Handlers that change a setting update the icons and the pref
 * together, so the next Start shows the same choice.
 */
#include "menus/menu_script.h"

#include <algorithm>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "menus/garage_return_flags.h"
#include "menus/menu_feedback.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/value.h"
#include "platform/device/application.h"
#include "platform/device/handheld.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/selectable.h"
#include "services/analytics/analytics.h"
#include "services/ads/velko_ads_network.h"

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;

// Set in Awake, so the latest menu to wake holds it; null when that menu is destroyed.
MenuScript* MenuScript::instance = nullptr;

namespace {
// Seconds the garage button stays unclickable after StartButton.
constexpr float kGarageButtonsPause = 2.0f;

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
// A null object counts as not active, so callers need no test of their own.
bool IsActive(const GameObject* o) { return o && o->activeSelf(); }

// The garage button is a button: "disabled" means not clickable, still drawn.
void SetClickable(GameObject* o, bool on) {
  if (!o) return;
  if (auto* button = o->GetComponent<engine::Button>()) button->interactable = on;
}

void SetMute(bool mute) {
  if (AudioManager::instance) AudioManager::instance->isSoundMute = mute;
}

// Skips the "Sounds" pref that MenuFeedback::Click tests. SoundSet plays its click before storing
// the new value, so the pref would still say off while sound is being switched on.
void PlayClickUnchecked() {
  if (AudioManager::instance) AudioManager::instance->Play("ClickSound");
}

std::string Volume() { return engine::FormatFloat(engine::AudioListener::volume); }

// Goes by build order, so moving scenes in the build changes where BackButtons and PlayGame lead.
void LoadNextScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex + 1); }
}  // namespace

// EnableGarageButtons has to be reachable by name, because StartButton schedules it through Invoke
// with that text.
const engine::ClassInfo& MenuScript::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<MenuScript>("MenuScript")
                                                      .Op("StartButton", &MenuScript::StartButton)
                                                      .Op("ArrowButton", &MenuScript::ArrowButton)
                                                      .Op("BackButtons", &MenuScript::BackButtons)
                                                      .Op("LevelSelected", &MenuScript::LevelSelected)
                                                      .Op("PlayGame", &MenuScript::PlayGame)
                                                      .Op("BackLevels", &MenuScript::BackLevels)
                                                      .Op("GarageBtn", &MenuScript::GarageBtn)
                                                      .Op("DailyRewardBtn", &MenuScript::DailyRewardBtn)
                                                      .Op("SettingsButton", &MenuScript::SettingsButton)
                                                      .Op("SettingsBack", &MenuScript::SettingsBack)
                                                      .Op("SoundSet", &MenuScript::SoundSet)
                                                      .Op("MusicSettings", &MenuScript::MusicSettings)
                                                      .Op("Vibration", &MenuScript::Vibration)
                                                      .Op("QuitButton", &MenuScript::QuitButton)
                                                      .Op("YesButton", &MenuScript::YesButton)
                                                      .Op("NoButton", &MenuScript::NoButton)
                                                      .Op("PolicyMenu", &MenuScript::PolicyMenu)
                                                      .Op("AcceptMenu", &MenuScript::AcceptMenu)
                                                      .Op("VisitWeb", &MenuScript::VisitWeb)
                                                      .Op("RateButton", &MenuScript::RateButton)
                                                      .Op("EnableGarageButtons", &MenuScript::EnableGarageButtons)
                                                      .Field("ButtonPanel", &MenuScript::ButtonPanel)
                                                      .Field("Starting", &MenuScript::Starting)
                                                      .Field("QuitOption", &MenuScript::QuitOption)
                                                      .Field("Settings_Menu", &MenuScript::Settings_Menu)
                                                      .Field("PolicyPanel", &MenuScript::PolicyPanel)
                                                      .Field("MainMenuImage", &MenuScript::MainMenuImage)
                                                      .Field("VibrateOn", &MenuScript::VibrateOn)
                                                      .Field("VibrateOff", &MenuScript::VibrateOff)
                                                      .Field("SoundsOn", &MenuScript::SoundsOn)
                                                      .Field("SoundsOff", &MenuScript::SoundsOff)
                                                      .Field("MusicOn", &MenuScript::MusicOn)
                                                      .Field("MusicOff", &MenuScript::MusicOff)
                                                      .Field("BGMSound", &MenuScript::BGMSound)
                                                      .Field("SelectButton", &MenuScript::SelectButton)
                                                      .Field("greenbuttons", &MenuScript::greenbuttons)
                                                      .Field("GarageButtons", &MenuScript::GarageButtons)
                                                      .Field("privacyPolicyURL", &MenuScript::privacyPolicyURL)
                                                      .Field("storeURL", &MenuScript::storeURL)
                                                      .Field("IsMainMenu", &MenuScript::IsMainMenu)
                                                      .Field("PlaytoLevel", &MenuScript::PlaytoLevel));
  return info;
}

void MenuScript::Awake() { instance = this; }

// If a newer menu has already taken the slot, destroying the old one must not clear it.
void MenuScript::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuScript::Start() {
  SetClickable(GarageButtons, true);
  // Written only when the key is absent, so an earlier choice is kept.
  if (!PlayerPrefs::HasKey("thatbike")) PlayerPrefs::SetInt("thatbike", 1);
  // The listener's volume is global and LoadingScreen sets it to 0, so it is raised again here.
  // With "Sounds" off it stays as it was.
  if (SavedRules::IsOn("Sounds")) engine::AudioListener::volume = 1.0f;
  engine::AudioListener::pause = false;

  // Both flags work once: without the Clear, the next start of this menu would open the same panel
  // again. If both are set, "GoForward" is applied last and the level panel wins.
  if (GarageReturnFlags::IsSet("GoBack")) {
    Show(ButtonPanel, false);
    Show(Starting, true);
    GarageReturnFlags::Clear("GoBack");
  }
  if (GarageReturnFlags::IsSet("GoForward")) {
    Show(ButtonPanel, true);
    Show(Starting, false);
    GarageReturnFlags::Clear("GoForward");
  }

  // Muting the sound effects through the listener must never silence the music.
  if (BGMSound) BGMSound->ignoreListenerVolume = true;
  engine::Screen::sleepTimeout = engine::SleepTimeout::NeverSleep;
  Show(PolicyPanel, false);
  if (VelkoAdsNetwork::instance) VelkoAdsNetwork::instance->ShowBanner();

  RestoreSound();
  RestoreMusic();
  RestoreVibration();

  Analytics::initialize(true);
  Analytics::LogScreen("MenuScript");
}

// Stores the result back, so the pref holds a plain 1 or 0 afterwards even if the key was absent
// before.
void MenuScript::RestoreSound() {
  if (SavedRules::IsOn("Sounds")) {
    Show(SoundsOn, true);
    Show(SoundsOff, false);
    SetMute(false);
    PlayerPrefs::SetInt("Sounds", 1);
    engine::Debug::Log("Sounds value " + std::to_string(PlayerPrefs::GetInt("Sounds")));
  } else {
    SetMute(true);
    Show(SoundsOn, false);
    Show(SoundsOff, true);
    PlayerPrefs::SetInt("Sounds", 0);
  }
}

// Without a BGMSound the icons and the pref are still brought into line.
void MenuScript::RestoreMusic() {
  const bool on = SavedRules::IsOn("Music");
  Show(MusicOn, on);
  Show(MusicOff, !on);
  if (BGMSound) {
    if (on)
      BGMSound->Play();
    else
      BGMSound->Stop();
  }
  PlayerPrefs::SetInt("Music", on ? 1 : 0);
  engine::Debug::Log("Music Playerpref" + std::to_string(PlayerPrefs::GetInt("Music")) + " Listiner Volum : " +
                     Volume());
}

void MenuScript::RestoreVibration() {
  const bool on = SavedRules::IsOn("VibrateMode");
  Show(VibrateOn, on);
  Show(VibrateOff, !on);
  PlayerPrefs::SetInt("VibrateMode", on ? 1 : 0);
}

void MenuScript::Update() {
  // GetKeyDown is true only in the frame of the press, so holding the key does not repeat the quit
  // request. IsMainMenu is set while settings or policy are open.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || IsMainMenu) return;
  const int index = engine::SceneManager::GetActiveScene().buildIndex;
  // In scenes with a listed build index the back key does nothing here.
  if (std::find(std::begin(kNoQuitIndexes), std::end(kNoQuitIndexes), index) != std::end(kNoQuitIndexes)) return;
  // QuitButton would hide an open level panel, so the key is ignored while that panel or the
  // policy is showing.
  if (IsActive(PolicyPanel) || IsActive(ButtonPanel)) return;
  QuitButton();
}

void MenuScript::StartButton() {
  MenuFeedback::Click();
  PlaytoLevel = true;
  Show(ButtonPanel, true);
  // Blocked for kGarageButtonsPause, after which Invoke calls EnableGarageButtons. Going back to
  // the start screen through BackButtons can enable it sooner.
  SetClickable(GarageButtons, false);
  Invoke("EnableGarageButtons", kGarageButtonsPause);
  Show(Starting, false);
  engine::Debug::Log(std::string("Backbutt Start Button:") + (IsActive(ButtonPanel) ? "True" : "False"));
}

void MenuScript::EnableGarageButtons() { SetClickable(GarageButtons, true); }

void MenuScript::ArrowButton() {
  MenuFeedback::Full();
  // Closing the level panel leads back to the start screen; where there is none (the level
  // panel is the whole screen) it stays open, never leaving a blank screen.
  if (IsActive(ButtonPanel) && Starting) Show(ButtonPanel, false);
  ShowStartIfStranded();
}

// Brings the start screen back only when none of the five screens is active, so closing one panel
// while another is open changes nothing. The flags are reset with it; left set, PlaytoLevel would
// make BackButtons act as if the level panel were still open.
void MenuScript::ShowStartIfStranded() {
  if (!Starting) return;
  for (GameObject* screen : {Starting, ButtonPanel, Settings_Menu, QuitOption, PolicyPanel})
    if (IsActive(screen)) return;
  Show(Starting, true);
  IsMainMenu = false;
  PlaytoLevel = false;
  SetClickable(GarageButtons, true);
}

void MenuScript::BackButtons() {
  MenuFeedback::Click();
  engine::Debug::Log("Backbutt");
  // This undoes StartButton. It also hides ButtonPanel, so the last check of this method then
  // finds nothing left to close.
  if (PlaytoLevel) {
    Show(Starting, true);
    Show(Settings_Menu, false);
    Show(ButtonPanel, false);
    IsMainMenu = false;
    PlaytoLevel = false;
    SetClickable(GarageButtons, true);
  }
  // Tested even after the block above has run. The early return skips the panel handling, since
  // this scene is about to be left.
  if (GarageReturnFlags::IsSet("ComeBack")) {
    LoadNextScene();
    GarageReturnFlags::Clear("ComeBack");
    return;
  }
  // The level panel opened by the garage's return: back is the start screen here too.
  if (IsActive(ButtonPanel) && Starting) {
    Show(ButtonPanel, false);
    ShowStartIfStranded();
  }
}

void MenuScript::LevelSelected(int level) {
  MenuFeedback::Full();
  // A button bound to a level the race cannot build would start a broken race: refuse it.
  if (level < 0 || level > 14) {
    engine::Debug::LogError("LevelSelected: no race level " + std::to_string(level));
    return;
  }
  // Set before the load because currentLevel is static and so carries the choice into the next
  // scene.
  GameManager::currentLevel = level;
  engine::Debug::Log("Current LEvel" + std::to_string(level));
  // All markers go dark first, so at most the new choice is lit; PlayGame relies on that marker.
  for (GameObject* marker : greenbuttons) Show(marker, false);
  // The marker list may be shorter than the level range: with ten markers, level 12 lights none
  // but still loads.
  if (static_cast<size_t>(level) < greenbuttons.size()) Show(greenbuttons[static_cast<size_t>(level)], true);
  SetClickable(SelectButton, true);
  engine::SceneManager::LoadScene("Loading Screen");
}

void MenuScript::PlayGame() {
  MenuFeedback::Click();
  const int level = GameManager::currentLevel;
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (level < 0 || static_cast<size_t>(level) >= greenbuttons.size()) return;
  // A lit marker is the proof that the level was selected; without one the press only clicks.
  if (IsActive(greenbuttons[static_cast<size_t>(level)])) LoadNextScene();
}

void MenuScript::BackLevels() { MenuFeedback::Click(); }

void MenuScript::GarageBtn() {
  MenuFeedback::Full();
  engine::SceneManager::LoadScene("Garage");
}

void MenuScript::DailyRewardBtn() { MenuFeedback::Click(); }

// Despite its name, IsMainMenu is true while the settings are open. That is what stops the back
// key from raising the quit panel over them.
void MenuScript::SettingsButton() {
  MenuFeedback::Click();
  Show(Starting, false);
  Show(Settings_Menu, true);
  IsMainMenu = true;
}

// Hides the level panel too, so the player lands on the start screen alone.
void MenuScript::SettingsBack() {
  MenuFeedback::Click();
  Show(Starting, true);
  Show(Settings_Menu, false);
  Show(ButtonPanel, false);
  IsMainMenu = false;
}

void MenuScript::SoundSet(bool activateSound) {
  SetMute(!activateSound);
  PlayClickUnchecked();  // heard only when switching on: the mute flag is already set
  Show(SoundsOn, activateSound);
  Show(SoundsOff, !activateSound);
  PlayerPrefs::SetInt("Sounds", activateSound ? 1 : 0);
  // Start made BGMSound ignore the listener's volume, so music plays on when this drops to 0.
  engine::AudioListener::volume = activateSound ? 1.0f : 0.0f;
  engine::Debug::Log("Store : " + std::to_string(PlayerPrefs::GetInt("Sounds")) + " Listner : " + Volume());
}

void MenuScript::MusicSettings(bool musicActive) {
  PlayClickUnchecked();
  Show(MusicOn, musicActive);
  Show(MusicOff, !musicActive);
  if (BGMSound) {
    if (musicActive)
      BGMSound->Play();
    else
      BGMSound->Stop();
  }
  PlayerPrefs::SetInt("Music", musicActive ? 1 : 0);
  // Read after Play or Stop, so the log shows the outcome and not the request.
  const bool playing = BGMSound && BGMSound->isPlaying();
  engine::Debug::Log("Music Value " + std::to_string(PlayerPrefs::GetInt("Music")) + "  " +
                     (playing ? "True" : "False") + " Listiner Volum : " + Volume());
}

void MenuScript::Vibration(bool status) {
  // Click and not Full: "VibrateMode" still holds the old choice here, so Full could vibrate while
  // the player is switching it off.
  MenuFeedback::Click();
  if (AudioManager::instance) AudioManager::instance->canVibrate = status;
  // Lets the player feel that vibration is on. It calls the device directly and so works without
  // the sound service.
  if (status) engine::Handheld::Vibrate();
  Show(VibrateOn, status);
  Show(VibrateOff, !status);
  PlayerPrefs::SetInt("VibrateMode", status ? 1 : 0);
}

// Reached from the button and from the back key in Update. Both panels are hidden, whichever was
// open.
void MenuScript::QuitButton() {
  engine::Debug::Log("QuitButt");
  Show(ButtonPanel, false);
  Show(Starting, false);
  Show(QuitOption, true);
}

void MenuScript::YesButton() {
  MenuFeedback::Full();
  engine::Debug::Log("Yessssssss");
  engine::Application::Quit();
}

// QuitButton hid the start screen, so it has to be shown again here. A level panel that was open
// before is not restored.
void MenuScript::NoButton() {
  MenuFeedback::Full();
  Show(QuitOption, false);
  Show(Starting, true);
  engine::Debug::Log("No Selected");
}

// IsMainMenu stays set until AcceptMenu or VisitWeb clears it, holding off the back key meanwhile.
void MenuScript::PolicyMenu() {
  MenuFeedback::Click();
  Show(MainMenuImage, false);
  Show(PolicyPanel, true);
  IsMainMenu = true;
}

// Only closes the panel; no acceptance is stored here.
void MenuScript::AcceptMenu() {
  MenuFeedback::Click();
  Show(MainMenuImage, true);
  Show(PolicyPanel, false);
  IsMainMenu = false;
}

void MenuScript::VisitWeb() {
  MenuFeedback::Full();
  // The policy panel is not closed here; while it is active, Update's own test of it still blocks
  // the quit panel.
  IsMainMenu = false;
  engine::Application::OpenURL(privacyPolicyURL);
  Show(MainMenuImage, true);
}

void MenuScript::RateButton() {
  MenuFeedback::Full();
  engine::Application::OpenURL(storeURL);
}

}  // namespace game

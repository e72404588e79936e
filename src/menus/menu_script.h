#pragma once
// The main menu's controller: the start, level, settings, quit and policy screens, the three
// settings switches, the garage and store links, and the back key that asks to quit.
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class MenuScript : public engine::Component {
  ENGINE_COMPONENT(MenuScript)

 public:
  static MenuScript* instance;

  // Build indexes of the screens on which the back key never opens the quit dialog.
  static constexpr int kNoQuitIndexes[] = {1, 2, 3};

  engine::GameObject* ButtonPanel = nullptr;
  engine::GameObject* Starting = nullptr;
  engine::GameObject* QuitOption = nullptr;
  engine::GameObject* Settings_Menu = nullptr;
  engine::GameObject* PolicyPanel = nullptr;
  engine::GameObject* MainMenuImage = nullptr;
  engine::GameObject* VibrateOn = nullptr;
  engine::GameObject* VibrateOff = nullptr;
  engine::GameObject* SoundsOn = nullptr;
  engine::GameObject* SoundsOff = nullptr;
  engine::GameObject* MusicOn = nullptr;
  engine::GameObject* MusicOff = nullptr;
  engine::AudioSource* BGMSound = nullptr;
  engine::GameObject* SelectButton = nullptr;
  std::vector<engine::GameObject*> greenbuttons;  // one per race level, 0..14
  engine::GameObject* GarageButtons = nullptr;

  // Addresses a designer sets; the privacy page and the store page of this app.
  std::string privacyPolicyURL = "https://velko.games/privacy-policy";
  std::string storeURL = "https://play.google.com/store/apps/details?id=com.velko.bikerace";

  bool IsMainMenu = false;
  bool PlaytoLevel = false;

  void StartButton();
  void ArrowButton();
  void BackButtons();
  void LevelSelected(int level);
  void PlayGame();
  void BackLevels();
  void GarageBtn();
  void DailyRewardBtn();
  void SettingsButton();
  void SettingsBack();
  void SoundSet(bool activateSound);
  void MusicSettings(bool musicActive);
  void Vibration(bool status);
  void QuitButton();
  void YesButton();
  void NoButton();
  void PolicyMenu();
  void AcceptMenu();
  void VisitWeb();
  void RateButton();
  // Brings the garage button back after the level panel opened (a timed call).
  void EnableGarageButtons();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RestoreSound();
  void RestoreMusic();
  void RestoreVibration();
  // Shows the start screen when no screen of this menu is showing (after a panel closed).
  void ShowStartIfStranded();
};

}  // namespace game

#pragma once
// The smaller main menu controller: play, an exit dialog on the back key, and the privacy
// policy panel that opens at every start until the policy is accepted.
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class MainMenu : public engine::Component {
  ENGINE_COMPONENT(MainMenu)

 public:
  engine::GameObject* dailog = nullptr;  // the exit dialog
  engine::GameObject* policy = nullptr;  // the privacy-policy panel
  engine::AudioSource* click = nullptr;
  bool isPress = false;                  // a modal panel is open

  std::string privacyPolicyURL = "https://velko.games/privacy-policy";
  std::string secondStoreURL = "https://play.google.com/store/apps/dev?id=velko.games";

  void BtnPlay();
  void BtnPrivacyPolicy();
  void BtnAccept();
  void BtnDecline();
  void BtnSiteLink();
  void BtnRateUs();
  void BtnYes();
  void BtnNo();
  void BtnExit();

  void Start() override;
  void Update() override;

 private:
  void PlayClick();
};

}  // namespace game

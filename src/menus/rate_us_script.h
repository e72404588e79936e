#pragma once
// The race scene's rate-us prompt: every few starts of the scene (while online and never
// once the player has rated) it pauses the game behind a popup whose RATE button opens the
// store page and whose LATER button just closes it. The count of starts outlives the scene
// but not the program.
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class RateUsScript : public engine::Component {
  ENGINE_COMPONENT(RateUsScript)

 public:
  static RateUsScript* instance;
  // Starts left until the next attempt; 0 when the program starts.
  static int iterationCounter;

  engine::Image* blackTexture = nullptr;
  engine::GameObject* rateUsPopUp = nullptr;
  bool isCounterBased = true;
  int afterHowMuchIteration = 4;
  // The app's store page; only http and https addresses are opened.
  std::string storeURL = "https://play.google.com/store/apps/details?id=com.velko.bikerace";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowRateUsPopUp();
  void rateUsButton();
  void WillRateUsLaterButton();

 private:
  void Click();
};

}  // namespace game

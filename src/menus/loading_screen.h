#pragma once
// The timed loading screen between the menus and the race: a progress bar fills over about
// seven seconds under a medium-rectangle banner, then an interstitial is asked for and the
// next scene loaded. From the race scene (build index 4) it goes back to the main menu;
// from any other scene on to the race.
#include <set>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class LoadingScreen : public engine::Component {
  ENGINE_COMPONENT(LoadingScreen)

 public:
  static constexpr float kFillPerSecond = 0.135f;
  static constexpr float kHalfWay = 0.5f;
  static constexpr float kLeaveAt = 0.95f;
  static constexpr int kRaceSceneIndex = 4;

  engine::GameObject* filling = nullptr;    // carries the filled progress image
  bool isOk = false;                        // the half-way mark has been logged
  engine::GameObject* LoadingAD = nullptr;  // shown while online
  engine::GameObject* Loading = nullptr;    // shown while offline

  void Start() override;
  void Update() override;

 private:
  void Leave();
  // Logs a missing reference the first time this screen meets it.
  void ReportMissing(const char* what);
  std::set<std::string> reported_;
};

}  // namespace game

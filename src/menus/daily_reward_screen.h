#pragma once
// The daily prize's claim screen: the prize table with today's prize marked, what a claim
// pays today (or when the next one opens), and the CLAIM button. The daily reward service
// decides what may be claimed and pays the prize into payoutKey ("Coins"), so the player
// gets what the screen shows; RewardMe keeps its own running total beside it.
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class DailyRewardScreen : public engine::Component {
  ENGINE_COMPONENT(DailyRewardScreen)

 public:
  engine::GameObject* panel = nullptr;
  std::vector<engine::Text*> dayTexts;              // one per table day, day 1 first
  std::vector<engine::GameObject*> todayMarkers;    // shown on the day a claim takes
  engine::Text* status = nullptr;
  engine::GameObject* claimButton = nullptr;
  std::string payoutKey = "Coins";

  void Awake() override;
  void Update() override;

  void Open();
  void Close();
  void Claim();

  // What the status line says now.
  std::string StatusText() const;

 private:
  void Refresh();
};

}  // namespace game

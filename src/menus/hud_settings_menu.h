#pragma once
// The settings panel's HUD row: a button each for the left-handed mirror, the size and the
// opacity of the driving controls, each press stepping to the next choice and storing it;
// the labels say what is set.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Text;
}

namespace game {

class HudSettingsMenu : public engine::Component {
  ENGINE_COMPONENT(HudSettingsMenu)
 public:
  engine::Text* handLabel = nullptr;
  engine::Text* sizeLabel = nullptr;
  engine::Text* opacityLabel = nullptr;

  void OnEnable() override { Refresh(); }
  void ToggleHand();
  void NextSize();
  void NextOpacity();
  void Refresh();
};

}  // namespace game

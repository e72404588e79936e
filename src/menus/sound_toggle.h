#pragma once
// The main menu's sound switch: one button that shows whether sound is on (it is off on a
// fresh install, as the stored settings say) and flips it through the menu's own sound
// setting, so the settings panel's switch and this one always agree.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Text;
}

namespace game {

class MenuScript;

class SoundToggle : public engine::Component {
  ENGINE_COMPONENT(SoundToggle)
 public:
  MenuScript* menu = nullptr;
  engine::Text* label = nullptr;

  void Toggle();
  void Start() override;
  void Update() override;

 private:
  void Show();
  int shown_ = -1;
};

}  // namespace game

#pragma once
// The back key on a screen whose own rules say nothing about it: it presses the screen's way
// back, one screen at a time. `ways` lists the buttons that lead back, the most modal first
// (a dialog's "no" before the screen's own back button); the key presses the first one a
// finger could press now (on screen, usable, nothing over it, no ad over the game), so a
// covered panel or an open ad is never acted on from under its cover.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Button;
}

namespace game {

class BackKey : public engine::Component {
  ENGINE_COMPONENT(BackKey)
 public:
  std::vector<engine::Button*> ways;
  void Update() override;
  // What the key would press now; null for nothing.
  engine::Button* WayBack() const;
};

}  // namespace game

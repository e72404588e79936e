#pragma once
// Menus without a pointer: the arrow keys (and a game controller's d-pad, which presses them)
// move a focus ring between the buttons on screen, Return or Space (a controller's A) presses
// the focused one. An arrow key that the keyboard layout already uses for an on-screen
// control (gas, brake and steering in the race) is left to it, so navigation never steals
// the driving keys. Focus moves to the nearest button in the key's direction; a focused button
// that is hidden or stops taking input loses the focus. The press goes through the interface's
// hit test at the button's centre, as a finger's would, so a covered button is not pressed.
#include <string>

#include "platform/core/service.h"
#include "platform/input/key_code.h"

namespace engine {

class Button;
class GameObject;

class FocusNavigator : public Service {
 public:
  static constexpr int kPointer = 5900;  // the press's pointer id, apart from the keys' own

  Button* focused() const { return focused_; }
  // Puts the focus on a button (null clears it).
  void Focus(Button* button);

  // Runs after the keyboard layout's input (install it after KeyButtonBridge).
  void OnInput() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  bool Usable(const Button& b) const;
  void Move(float dx, float dy);
  void Press();
  Button* focused_ = nullptr;
  bool pressing_ = false;
};

}  // namespace engine

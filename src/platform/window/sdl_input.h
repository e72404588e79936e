#pragma once
// Turns SDL events into the engine's input: keys, the mouse as one pointer, touches (several
// fingers at once), focus changes as the application's pause and resume, and the platform
// overlay's claim on pointer input while a full-screen ad or the consent form shows. Game
// controllers press the same keys (see sdl_gamepad.h).
#include <SDL.h>

#include <map>

#include "platform/core/math.h"
#include "platform/input/key_code.h"
#include "platform/window/sdl_gamepad.h"

namespace engine {

struct WindowGeometry {
  int windowWidth = 1, windowHeight = 1;      // SDL's window coordinates (mouse events)
  int drawableWidth = 1, drawableHeight = 1;  // pixels the game draws (and lays out) in
};

class SdlInputTranslator {
 public:
  enum class Outcome { None, Quit, Resized, Paused, Resumed };

  Outcome Translate(const SDL_Event& e, const WindowGeometry& g);
  // Window coordinates to the game's screen pixels (origin bottom-left).
  static Vector2 ToScreen(int x, int y, const WindowGeometry& g);
  bool paused() const { return paused_; }
  SdlGamepads& gamepads() { return gamepads_; }

 private:
  void SetPaused(bool paused);
  void PressKey(KeyCode key, bool down);
  int FingerId(SDL_FingerID id, bool create);
  void PointerDown(bool isTouch, int id, const Vector2& p, const WindowGeometry& g);
  void PointerUp(bool isTouch, int id, const Vector2& p);

  bool paused_ = false;
  SdlGamepads gamepads_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, bool> touchToOverlay_;   // finger id -> its press went to the overlay
  std::map<int, bool> mouseToOverlay_;   // mouse button -> its press went to the overlay
};

}  // namespace engine

#pragma once
// Game controllers through SDL's game controller API. A pad presses the keyboard layout's keys,
// so it drives exactly the on-screen buttons a key would (hidden or covered buttons stay
// unpressed, an ad takes the back key):
//   right trigger   gas (Up)            left trigger    brake (Down)
//   left stick / d-pad left and right   steering (Left / Right)
//   d-pad up / down gas / brake         left / right shoulder   kick left / right (Z / X)
//   Start           pause (P)           B               back (Escape)
//   Y               put the bike back on the road (R)
//   A               press the focused menu button (Return; the d-pad moves the focus)
// Several sources can hold one key (stick and d-pad both steering): the key goes up only when
// the last of them lets go. Pads plugged in while the game runs are opened as they come.
#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/input/key_code.h"

namespace engine {

class SdlGamepads {
 public:
  using KeyPress = std::function<void(KeyCode key, bool down)>;

  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's game controller subsystem and opens the pads already plugged in; false (with
  // the reason) when the subsystem cannot start, and the game plays without pads.
  bool Open(std::string& error);
  bool open() const { return open_; }
  size_t padCount() const { return pads_.size(); }

  // True for a controller event (handled here: keys pressed or released through `press`).
  bool Translate(const SDL_Event& e, const KeyPress& press);
  // Focus lost: the keys were released elsewhere; forget what the pads held so the next
  // movement presses again.
  void Forget();

  // An axis counts as pressed beyond `kPressAt` and as released below `kReleaseAt` (of its
  // full range), so a trigger resting near the threshold does not chatter.
  static constexpr float kPressAt = 0.40f;
  static constexpr float kReleaseAt = 0.30f;

 private:
  // A source of a key press on one pad: a button or one direction of an axis.
  struct Source {
    SDL_JoystickID pad;
    int control;  // button number, or 1000 + axis * 2 + (positive ? 1 : 0)
    bool operator<(const Source& o) const { return pad != o.pad ? pad < o.pad : control < o.control; }
  };
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id, const KeyPress& press);
  void Set(const Source& s, KeyCode key, bool down, const KeyPress& press);
  void Axis(SDL_JoystickID pad, int axis, int value, const KeyPress& press);

  bool open_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<Source, KeyCode> holding_;  // sources pressing a key now
};

}  // namespace engine

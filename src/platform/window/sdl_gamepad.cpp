/*
 * Turns SDL controller events into key presses and releases passed to a callback. Translate sends
 * buttons straight to Set, while Axis first decides by two thresholds whether a direction counts
 * as held. Set compares each change with holding_, the sources pressing a key now, and calls back
 * only when a key's first source goes down or its last one comes up. Button and axis events count
 * only for pads that Add has opened.
 */
#include "platform/window/sdl_gamepad.h"

#include <string>

#include "platform/core/log.h"

namespace engine {

namespace {

// Keeps axis sources apart from button numbers in Source::control: the left stick's X is axis 0,
// so left is 1000 and right is 1001.
constexpr int kAxisControl = 1000;

// The key a button presses, or None.
KeyCode ButtonKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::Z;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::X;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::P;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::R;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
    default: return KeyCode::None;
  }
}

// The key one direction of an axis presses, or None.
KeyCode AxisKey(int axis, bool positive) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return positive ? KeyCode::RightArrow : KeyCode::LeftArrow;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return positive ? KeyCode::UpArrow : KeyCode::None;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return positive ? KeyCode::DownArrow : KeyCode::None;
    default: return KeyCode::None;
  }
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  // Controllers are closed while their subsystem still runs, so this comes before the quit.
  for (auto& [id, controller] : pads_) SDL_GameControllerClose(controller);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Open(std::string& error) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("SDL game controllers: ") + SDL_GetError();
    return false;
  }
  open_ = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Add(i);
  return true;
}

void SdlGamepads::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index can shift as pads come and go; the instance id stays for as long as the pad is
  // connected, so pads_ is keyed by it.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || pads_.count(id)) return;  // the start-up scan and the added event both report a pad
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Debug::LogWarning(std::string("Gamepad: cannot open ") + SDL_GetError());
    return;
  }
  pads_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  Debug::Log(std::string("Gamepad: ") + (name ? name : "a controller") + " connected");
}

void SdlGamepads::Remove(SDL_JoystickID id, const KeyPress& press) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // Whatever the pad held lets go, as if its buttons had come up before it went.
  std::vector<std::pair<Source, KeyCode>> held;
  // Copied out first, because Set erases from holding_ and would upset a loop running over it.
  for (const auto& entry : holding_)
    if (entry.first.pad == id) held.push_back(entry);
  for (const auto& [source, key] : held) Set(source, key, false, press);
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  Debug::Log("Gamepad: a controller disconnected");
}

void SdlGamepads::Set(const Source& s, KeyCode key, bool down, const KeyPress& press) {
  if (key == KeyCode::None) return;
  auto it = holding_.find(s);
  // A source already in the wanted state changes nothing, so a repeated press, or a release after
  // Forget, sends no key.
  if (down == (it != holding_.end())) return;
  auto othersHold = [&] {
    for (const auto& [source, k] : holding_)
      if (k == key && (source.pad != s.pad || source.control != s.control)) return true;
    return false;
  };
  bool shared = othersHold();
  if (down) holding_[s] = key;
  else holding_.erase(it);
  // With stick and d-pad both steering right, the first sends RightArrow down and the second is
  // silent; letting go of the stick sends nothing, and the d-pad's release sends the key up.
  if (!shared) press(key, down);
}

void SdlGamepads::Axis(SDL_JoystickID pad, int axis, int value, const KeyPress& press) {
  float v = static_cast<float>(value) / 32767.0f;
  // Both directions are tested on every event, so a stick thrown straight from one side to the
  // other releases the old key and presses the new one.
  for (bool positive : {false, true}) {
    KeyCode key = AxisKey(axis, positive);
    if (key == KeyCode::None) continue;
    Source s{pad, kAxisControl + axis * 2 + (positive ? 1 : 0)};
    float along = positive ? v : -v;
    bool held = holding_.count(s) != 0;
    // A trigger at 14000 (0.43) presses, stays held when it eases to 11000 (0.34) and lets go at
    // 9000 (0.27).
    if (!held && along >= kPressAt) Set(s, key, true, press);
    else if (held && along < kReleaseAt) Set(s, key, false, press);
  }
}

bool SdlGamepads::Translate(const SDL_Event& e, const KeyPress& press) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the other controller events it is an instance id.
      if (open_) Add(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(e.cdevice.which, press);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!pads_.count(e.cbutton.which)) return true;
      Set(Source{e.cbutton.which, e.cbutton.button}, ButtonKey(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN,
          press);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (pads_.count(e.caxis.which)) Axis(e.caxis.which, e.caxis.axis, e.caxis.value, press);
      return true;
    default: return false;
  }
}

// Sends no releases itself. pads_ stays as it is, so the pads go on working.
void SdlGamepads::Forget() { holding_.clear(); }

}  // namespace engine

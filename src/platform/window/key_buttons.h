#pragma once
// The desktop keyboard layout: keys that press on-screen buttons. A key going down presses
// the button's screen centre through the interface's event system with a pointer of its own
// (one per key), and going up releases it, exactly as a finger would: a hidden, covered or
// unclickable button is not pressed, and several keys can be held at once (gas and steering).
// While a full-screen ad or the consent form shows, keys press nothing.
//
// Default layout: arrows or W A S D for "Gas", "Left", "Brake", "Right"; Z and X for the left
// and right kick controls; P for the pause button; R for the reset button. Escape is not a
// button: it stays the back key that game code reads.
#include <string>
#include <vector>

#include "platform/core/service.h"
#include "platform/input/key_code.h"

namespace engine {

class GameObject;

struct KeyBinding {
  KeyCode key;
  // Objects tried in order (names or "a/b" paths); the first active one that takes input
  // is pressed.
  std::vector<std::string> targets;
};

class KeyButtonBridge : public Service {
 public:
  static constexpr int kFirstKeyPointer = 5000;

  KeyButtonBridge();
  static std::vector<KeyBinding> DefaultLayout();
  void SetLayout(std::vector<KeyBinding> layout);
  const std::vector<KeyBinding>& layout() const { return layout_; }
  // The pointer id a key presses with, or -1 for a key with no binding.
  int PointerFor(KeyCode key) const;
  // The object a held key is pressing now, or null.
  GameObject* Pressing(KeyCode key) const;

  // Must run after the InputSystem's input phase (install it after the input services).
  void OnInput() override;
  void OnApplicationPause(bool paused) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  struct Held {
    GameObject* target = nullptr;
    bool down = false;
  };
  GameObject* FindTarget(const KeyBinding& b) const;
  void Release(size_t index);
  std::vector<KeyBinding> layout_;
  std::vector<Held> held_;
};

}  // namespace engine

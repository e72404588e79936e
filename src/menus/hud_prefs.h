#pragma once
// The player's HUD settings: the left-handed mirror of the driving controls, their size and
// their opacity. Stored as integers under keys of their own (listed in docs/ARCHITECTURE.md);
// a stored value out of range reads as the nearest allowed one, an absent key as the default.
#include <string>

namespace game {

struct HudPrefs {
  static constexpr const char* kLeftHandedKey = "HudLeftHanded";      // 1: mirrored
  static constexpr const char* kButtonSizeKey = "HudButtonSize";      // percent, 80..130
  static constexpr const char* kButtonOpacityKey = "HudButtonOpacity";  // percent, 20..100
  static constexpr int kDefaultSize = 100;
  static constexpr int kDefaultOpacity = 35;

  bool leftHanded = false;
  int sizePercent = kDefaultSize;
  int opacityPercent = kDefaultOpacity;

  static HudPrefs Read();
  bool operator==(const HudPrefs&) const = default;
};

}  // namespace game

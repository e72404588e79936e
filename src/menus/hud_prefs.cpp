/*
 * Builds a HudPrefs from the stored integers; a stored size of 500 comes out as 130.
 */
#include "menus/hud_prefs.h"

#include <algorithm>

#include "platform/prefs/player_prefs.h"

namespace game {

HudPrefs HudPrefs::Read() {
  using engine::PlayerPrefs;
  HudPrefs p;
  // Any stored number but 1 reads as right-handed.
  p.leftHanded = PlayerPrefs::GetInt(kLeftHandedKey, 0) == 1;
  p.sizePercent = std::clamp(PlayerPrefs::GetInt(kButtonSizeKey, kDefaultSize), 80, 130);
  p.opacityPercent = std::clamp(PlayerPrefs::GetInt(kButtonOpacityKey, kDefaultOpacity), 20, 100);
  return p;
}

}  // namespace game

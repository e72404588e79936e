/*
 * Turns each press into a read, a step and a store: the handler gets the current value through
 * HudPrefs, writes the next one to PlayerPrefs, and Refresh reads it back for the labels. No
 * choice is cached here, so the write has to come before the Refresh.
 */
#include "menus/hud_settings_menu.h"

#include <string>

#include "menus/hud_prefs.h"
#include "menus/menu_feedback.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/graphic.h"

namespace game {

const engine::ClassInfo& HudSettingsMenu::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<HudSettingsMenu>("HudSettingsMenu")
                                                      .Op("ToggleHand", &HudSettingsMenu::ToggleHand)
                                                      .Op("NextSize", &HudSettingsMenu::NextSize)
                                                      .Op("NextOpacity", &HudSettingsMenu::NextOpacity));
  return info;
}

namespace {
// The next step above `now`, wrapping round to the first.
template <size_t N>
int Next(const int (&steps)[N], int now) {
  // Compares values instead of looking up a position, so a number between two steps still moves
  // on: 95 goes to 100, and 130 wraps to 80.
  for (int s : steps)
    if (s > now) return s;
  return steps[0];
}
// Must ascend for Next, and stay within the clamp in HudPrefs::Read: a step above 130 would read
// back as 130.
constexpr int kSizes[] = {80, 90, 100, 115, 130};
constexpr int kOpacities[] = {20, 35, 50, 75, 100};
}  // namespace

void HudSettingsMenu::ToggleHand() {
  MenuFeedback::Click();
  engine::PlayerPrefs::SetInt(HudPrefs::kLeftHandedKey, HudPrefs::Read().leftHanded ? 0 : 1);
  Refresh();
}

void HudSettingsMenu::NextSize() {
  MenuFeedback::Click();
  engine::PlayerPrefs::SetInt(HudPrefs::kButtonSizeKey, Next(kSizes, HudPrefs::Read().sizePercent));
  Refresh();
}

void HudSettingsMenu::NextOpacity() {
  MenuFeedback::Click();
  engine::PlayerPrefs::SetInt(HudPrefs::kButtonOpacityKey, Next(kOpacities, HudPrefs::Read().opacityPercent));
  Refresh();
}

void HudSettingsMenu::Refresh() {
  const HudPrefs p = HudPrefs::Read();
  if (handLabel) handLabel->text = p.leftHanded ? "LEFT-HANDED" : "RIGHT-HANDED";
  if (sizeLabel) sizeLabel->text = "BUTTONS " + std::to_string(p.sizePercent) + "%";
  if (opacityLabel) opacityLabel->text = "OPACITY " + std::to_string(p.opacityPercent) + "%";
}

}  // namespace game

/*
 * Opens the level buttons below the stored "levelAt" when the screen starts, and offers the scene
 * a call to raise that value.
 */
#include "menus/main_menu_canvas.h"

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/selectable.h"

namespace game {

const engine::ClassInfo& MainMenuCanvas::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<MainMenuCanvas>("MainMenuCanvas")
                                                      .Op("CustumUnlockLevel", &MainMenuCanvas::CustumUnlockLevel)
                                                      .Field("lvlButtons", &MainMenuCanvas::lvlButtons)
                                                      .Field("LockedImage", &MainMenuCanvas::LockedImage));
  return info;
}

// Does not touch the buttons on screen; Start is where the value is read.
void MainMenuCanvas::CustumUnlockLevel(int index) { SavedRules::RaiseLevelAt(index); }

void MainMenuCanvas::Start() {
  // The current level stands in when "levelAt" is absent. With open at 3, entries 0, 1 and 2 are
  // opened.
  const int open = engine::PlayerPrefs::GetInt("levelAt", GameManager::currentLevel);
  engine::Debug::Log("Unlcok Level Value : " + std::to_string(open));
  // The cast keeps the comparison signed, so a negative value opens nothing instead of everything.
  for (size_t i = 0; i < lvlButtons.size() && static_cast<int>(i) < open; ++i) {
    if (lvlButtons[i]) lvlButtons[i]->interactable = true;
    // The two lists are scene data of equal length; a shorter lock list just has less to hide.
    if (i < LockedImage.size() && LockedImage[i]) LockedImage[i]->SetActive(false);
  }
}

}  // namespace game

/*
 * Handles the buttons of the mode screen. Choosing a mode stores it in the GameManager, enables
 * the select button and moves the highlight; the select and back buttons then only load another
 * scene. The choice therefore reaches the next scene through the GameManager, not through this
 * component.
 */
#include "menus/mode_selection.h"

#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/selectable.h"

namespace game {

const engine::ClassInfo& ModeSelection::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<ModeSelection>("ModeSelection")
                                                      .Op("BtnMode", &ModeSelection::BtnMode)
                                                      .Op("BtnSelect", &ModeSelection::BtnSelect)
                                                      .Op("BtnBack", &ModeSelection::BtnBack)
                                                      .Field("outlines", &ModeSelection::outlines)
                                                      .Field("select", &ModeSelection::select)
                                                      .Field("click", &ModeSelection::click));
  return info;
}

// The mode is stored before the outlines are looked at, so a missing highlight does not undo the
// choice.
void ModeSelection::BtnMode(int num) {
  if (click) click->Play();
  GameManager::Instance().mode = static_cast<float>(num);
  if (select) {
    if (auto* button = select->GetComponent<engine::Button>()) button->interactable = true;
  }
  // Clearing every outline first leaves at most one lit, whichever mode was chosen before.
  for (engine::GameObject* outline : outlines)
    if (outline) outline->SetActive(false);
  // A mode without a highlight still counts as chosen; it just has nothing to light up.
  if (num >= 1 && static_cast<size_t>(num) <= outlines.size()) {
    // Modes count from 1 and the vector from 0: with three outlines, mode 2 lights outlines[1],
    // while mode 0 or 4 logs the error. A null entry in range lights nothing and logs nothing.
    if (engine::GameObject* chosen = outlines[static_cast<size_t>(num - 1)]) chosen->SetActive(true);
  } else {
    engine::Debug::LogError("ModeSelection: no outline for mode " + std::to_string(num));
  }
}

void ModeSelection::BtnSelect() {
  if (click) click->Play();
  engine::SceneManager::LoadScene("3_LevelSelection");
}

void ModeSelection::BtnBack() {
  if (click) click->Play();
  engine::SceneManager::LoadScene("1_BikeSelection");
}

}  // namespace game

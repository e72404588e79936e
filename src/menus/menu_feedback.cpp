#include "menus/menu_feedback.h"

#include "core/audio_manager.h"
#include "core/saved_prefs.h"

namespace game::MenuFeedback {

// A screen opened without the sound service (a scene loaded on its own) stays silent.
void Click() {
  if (SavedRules::IsOn("Sounds") && AudioManager::instance) AudioManager::instance->Play("ClickSound");
}

void Full() {
  Click();
  if (SavedRules::IsOn("VibrateMode") && AudioManager::instance) AudioManager::instance->Vibrate();
}

}  // namespace game::MenuFeedback

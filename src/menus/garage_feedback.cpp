#include "menus/garage_feedback.h"

#include "core/audio_manager.h"
#include "core/saved_prefs.h"
#include "platform/core/log.h"
#include "platform/device/handheld.h"

namespace game::garage_feedback {

namespace {
// The sound service is made by the main menu and kept for the run; a garage opened on its
// own may have none, and then its buttons still work without feedback.
AudioManager* Service() {
  if (!AudioManager::instance) engine::Debug::LogError("garagescript: no AudioManager for the button feedback");
  return AudioManager::instance;
}
}  // namespace

void Full() {
  if (SavedRules::IsOn("Sounds"))
    if (AudioManager* a = Service()) a->Play("ClickSound");
  Vibration();
}

void Vibration() {
  if (SavedRules::IsOn("VibrateMode"))
    if (AudioManager* a = Service()) a->Vibrate();
}

void DeviceVibration() {
  if (SavedRules::IsOn("VibrateMode")) engine::Handheld::Vibrate();
}

}  // namespace game::garage_feedback

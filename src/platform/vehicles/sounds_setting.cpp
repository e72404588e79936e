#include "platform/vehicles/sounds_setting.h"

#include "platform/audio/audio_listener.h"
#include "platform/prefs/player_prefs.h"

namespace engine {

namespace {
// Asked by every bike every frame; a switch in the menu or mid-race is a write, seen at once.
int SoundsSetting() {
  static KeptIntPref sounds("Sounds");
  return sounds.Get();
}
}  // namespace

void ApplySoundsToListener() { AudioListener::volume = SoundsSetting() == 1 ? 1.0f : 0.0f; }

void ApplySoundsToListenerLeavingOthers() {
  int sounds = SoundsSetting();
  if (sounds == 1) AudioListener::volume = 1.0f;
  else if (sounds == 0) AudioListener::volume = 0.0f;
}

}  // namespace engine

#include "platform/vehicles/sounds_setting.h"

#include "platform/audio/audio_listener.h"
#include "platform/prefs/player_prefs.h"

namespace engine {

void ApplySoundsToListener() { AudioListener::volume = PlayerPrefs::GetInt("Sounds") == 1 ? 1.0f : 0.0f; }

void ApplySoundsToListenerLeavingOthers() {
  int sounds = PlayerPrefs::GetInt("Sounds");
  if (sounds == 1) AudioListener::volume = 1.0f;
  else if (sounds == 0) AudioListener::volume = 0.0f;
}

}  // namespace engine

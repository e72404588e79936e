#include "platform/audio/audio_listener.h"

#include "platform/core/world.h"

namespace engine {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

void AudioListener::Reset() {
  volume = 1.0f;
  pause = false;
}

namespace {
// Each run (a test, a script, the program) starts with the listener at full volume.
const bool kResetWithEachWorld = (World::AddNewWorldHook(&AudioListener::Reset), true);
}  // namespace

}  // namespace engine

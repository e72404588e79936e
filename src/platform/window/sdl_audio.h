#pragma once
// The audio system's window backend: the mixed stereo blocks of each frame go to an SDL
// audio device (44.1 kHz float, SDL converts if the device wants something else). A short
// lead of silence absorbs frame-time jitter; if the queue runs far ahead (a stalled device)
// the excess is dropped so sound never lags behind the game.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace engine {

class SdlAudioOutput : public AudioBackend {
 public:
  // Null, with SDL's reason, when no audio device can be opened (the game then runs silent).
  static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
  ~SdlAudioOutput() override;

  bool wantsSamples() const override { return true; }
  void Submit(const float* interleavedStereo, size_t frames) override;
  void OnEvent(const AudioEvent&) override {}

  // Seconds of audio waiting in the device queue.
  double queuedSeconds() const;
  const char* driver() const;

 private:
  SdlAudioOutput() = default;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool primed_ = false;
};

}  // namespace engine

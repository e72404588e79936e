#pragma once
// The audio service: every live AudioSource, the backend, and the clock that moves
// playback on. At the start of each frame it takes the real time passed since the last
// frame (not the game's scaled time), mixes or advances that much audio, and stops the
// non-looping sources whose clip has ended. While the application is in the background
// nothing moves.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/service.h"

namespace engine {

class AudioSource;

class AudioSystem : public Service {
 public:
  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Instance();  // the current World's, made on first use

  // Replaces the backend (null: back to the null backend). Returns the installed one.
  template <typename T>
  T& InstallBackend(std::unique_ptr<T> backend) {
    T& ref = *backend;
    SetBackend(std::move(backend));
    return ref;
  }
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  const std::vector<AudioSource*>& sources() const { return sources_; }
  // Playing sources (main clip or a one-shot), in creation order.
  std::vector<AudioSource*> PlayingSources() const;

  // Moves playback on to the clock's current real time now (normally once a frame).
  void Pump();

  // Called by AudioSource.
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Notify(AudioEventKind kind, const AudioSource& s, const std::string& clipName);

  void OnInput() override;
  void OnApplicationPause(bool paused) override;
  bool applicationPaused() const { return appPaused_; }
  // The platform's own hold over the game's sound (a full-screen ad with sound of its own):
  // playback stands as the application's pause holds it, and the listener is left alone.
  void HoldForPlatform(bool held);
  bool heldForPlatform() const { return platformHeld_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<float> scratch_;
  bool appPaused_ = false;
  bool platformHeld_ = false;
  double baseRealTime_ = 0;     // real time at which the sample count was last rebased
  int64_t framesDone_ = 0;      // audio frames moved on since baseRealTime_
};

}  // namespace engine

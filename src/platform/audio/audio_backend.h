#pragma once
// Where the audio goes. The system always models playback (positions, clip ends); a
// backend is told what happened and may take the mixed samples:
//  - NullAudioBackend: headless runs; nothing leaves the process.
//  - RecordingAudioBackend: tests and scenario scripts; a log of every start, stop, pause
//    and end, and optionally the mixed samples.
//  - a window backend (SDL) derives from AudioBackend, returns true from wantsSamples()
//    and queues what Submit() hands it to the device (44.1 kHz, float, stereo). Blocks come
//    once a frame and cover exactly the real time since the last one, so keeping a lead of
//    a frame or two of silence queued at the start is enough to avoid gaps.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, UnPause, End };

const char* AudioEventKindName(AudioEventKind kind);

struct AudioEvent {
  AudioEventKind kind;
  std::string sourcePath;   // the source's object, as World::PathOf gives it
  std::string clipName;     // empty when the source has no clip
  double realTime = 0;      // Time::realtimeSinceStartup
  double gameTime = 0;      // Time::time
  long long frame = 0;      // Time::frameCount
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnEvent(const AudioEvent& /*event*/) {}
  // True when the backend wants the mixed output through Submit().
  virtual bool wantsSamples() const { return false; }
  // Interleaved stereo float samples at 44.1 kHz, -1..1, `frames` frames (2 × frames floats).
  // Called on the main thread once a frame with the audio of the real time just passed.
  virtual void Submit(const float* /*interleavedStereo*/, size_t /*frames*/) {}
};

class NullAudioBackend : public AudioBackend {};

class RecordingAudioBackend : public AudioBackend {
 public:
  explicit RecordingAudioBackend(bool captureSamples = false) : capture_(captureSamples) {}

  void OnEvent(const AudioEvent& event) override;
  bool wantsSamples() const override { return capture_; }
  void Submit(const float* interleavedStereo, size_t frames) override;

  const std::vector<AudioEvent>& events() const { return events_; }
  // Starts (Play and PlayOneShot) whose source path or clip name equals `what`; empty: all.
  std::vector<AudioEvent> Starts(std::string_view what = {}) const;
  size_t CountStarts(std::string_view what = {}) const { return Starts(what).size(); }
  bool Started(std::string_view what) const { return CountStarts(what) > 0; }
  // Events of one kind whose source path or clip name equals `what`; empty: all.
  size_t Count(AudioEventKind kind, std::string_view what = {}) const;
  // The captured output (interleaved stereo), when capturing.
  const std::vector<float>& samples() const { return samples_; }
  void Clear();

 private:
  bool capture_;
  std::vector<AudioEvent> events_;
  std::vector<float> samples_;
};

}  // namespace engine

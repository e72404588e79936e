/*
 * Turns passing real time into a count of audio frames and has the mixer move the registered
 * sources on by that count, handing the samples to the backend when it wants them. Pump measures
 * from a base time, and both kinds of hold move that base along, so time spent held is not made up
 * afterwards. Events from sources and mixer pass through Notify, which stamps them with the
 * current times.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

namespace {
constexpr size_t kChunkFrames = 4096;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
  // Sounds started before the next frame start at the current frame's time.
  baseRealTime_ = Time::realtimeSinceStartup;
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Instance() { return World::current().GetService<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Keeps backend_ set at all times, since Pump and Notify use it without a null check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
  std::vector<AudioSource*> out;
  for (AudioSource* s : sources_)
    if (s->isPlaying()) out.push_back(s);
  return out;
}

void AudioSystem::Register(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end()); }

void AudioSystem::Notify(AudioEventKind kind, const AudioSource& s, const std::string& clipName) {
  AudioEvent e{kind, World::current().PathOf(s.gameObject()), clipName, Time::realtimeSinceStartup, Time::time,
               static_cast<long long>(Time::frameCount)};
  backend_->OnEvent(e);
}

void AudioSystem::Pump() {
  const double now = Time::realtimeSinceStartup;
  if (appPaused_ || platformHeld_ || now < baseRealTime_) {
    baseRealTime_ = now;
    framesDone_ = 0;
    return;
  }
  // Counted from the base, not summed per call, so rounding does not build up: four steps of 1/144
  // s are 306.25 frames each and come to 1225, where rounding each alone would give 1224.
  const int64_t target = std::llround((now - baseRealTime_) * Mixer::kSampleRate);
  int64_t due = target - framesDone_;
  if (due <= 0) return;
  framesDone_ = target;
  if (!backend_->wantsSamples()) {
    Mixer::Advance(sources_, static_cast<size_t>(due));
    return;
  }
  scratch_.resize(kChunkFrames * Mixer::kChannels);
  while (due > 0) {
    // A long gap goes out in blocks: 44100 frames make ten of 4096 and one of 3140.
    size_t n = static_cast<size_t>(std::min<int64_t>(due, kChunkFrames));
    Mixer::Render(sources_, scratch_.data(), n);
    backend_->Submit(scratch_.data(), n);
    due -= static_cast<int64_t>(n);
  }
}

void AudioSystem::OnInput() { Pump(); }

void AudioSystem::OnApplicationPause(bool paused) {
  if (paused == appPaused_) return;
  if (paused) Pump();  // what played up to now still counts
  appPaused_ = paused;
  baseRealTime_ = Time::realtimeSinceStartup;
  framesDone_ = 0;
}

void AudioSystem::HoldForPlatform(bool held) {
  if (held == platformHeld_) return;
  // Must run before the flag is set, as Pump only rebases after that.
  if (held) Pump();
  platformHeld_ = held;
  baseRealTime_ = Time::realtimeSinceStartup;
  framesDone_ = 0;
}

}  // namespace engine

/*
 * Keeps the playback state of one source: a main voice, a list of one-shots, the playing and
 * paused flags and a pending start offset. The control methods change that state and notify the
 * AudioSystem, with which the source is registered from Awake to OnDestroy; moving the voices
 * along is not done here. The listener's volume and pause are read afresh at each query, so a
 * change there takes effect without touching the source.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/value.h"
#include "platform/core/world.h"

namespace engine {

const ClassInfo& AudioSource::StaticClass() {
  // The chain yields an lvalue builder; moving it hands over the finished table.
  static const ClassInfo info = std::move(
      ClassInfo::Of<AudioSource>("AudioSource")
          .Op("Play", &AudioSource::Play)
          .Op("Stop", &AudioSource::Stop)
          .Op("Pause", &AudioSource::Pause)
          .Op("UnPause", &AudioSource::UnPause)
          .Op("PlayOneShot", &AudioSource::PlayOneShotNamed)
          .Property(
              "clip", [](const AudioSource& s) { return s.clip ? s.clip->name() : std::string("null"); },
              [](AudioSource& s, const std::string& text) {
                // "null" is also what the getter prints for no clip, so that text can be written
                // back. A running main voice keeps its own clip pointer, so the new clip is heard
                // from the next Play.
                s.clip = text == "null" ? nullptr : SoundLibrary::Get(text);
                return true;
              })
          .Field("volume", &AudioSource::volume)
          .Field("pitch", &AudioSource::pitch)
          .Field("loop", &AudioSource::loop)
          .Field("playOnAwake", &AudioSource::playOnAwake)
          .Field("mute", &AudioSource::mute)
          .Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
          .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
          .Property("isPlaying", [](const AudioSource& s) { return s.isPlaying() ? "true" : "false"; })
          .Property(
              "time", [](const AudioSource& s) { return FormatFloat(s.time()); },
              [](AudioSource& s, const std::string& text) {
                auto v = ParseFloat(text);
                // Text that does not parse leaves the position alone and reports failure.
                if (v) s.SetTime(*v);
                return v.has_value();
              }));
  return info;
}

namespace {
std::string PathOf(const AudioSource& s) { return World::current().PathOf(s.gameObject()); }
}  // namespace

void AudioSource::Awake() {
  AudioSystem::Instance().Register(*this);
  registered_ = true;
}

void AudioSource::OnDestroy() {
  if (registered_) AudioSystem::Instance().Unregister(*this);
  registered_ = false;
  // State is cleared directly rather than through Stop, so no Stop event is sent from here.
  playing_ = false;
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  // The clip is tested here so that enabling a source without one does not log Play's warning.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (playing_ || !oneShots_.empty() || paused_) Stop();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source ('" + PathOf(*this) + "')");
    return;
  }
  if (!clip) {
    Debug::LogWarning("AudioSource on '" + PathOf(*this) + "' has no clip to play");
    return;
  }
  // Playing again restarts the main voice from the beginning; one-shots already running are kept.
  main_ = Voice{clip, 0.0, 1.0f};
  // An offset of 0.5 s at 44100 Hz starts at sample 22050; one past the end is held to the clip's
  // length.
  if (startAt_ > 0) main_.position = std::min(startAt_, clip->length()) * static_cast<double>(clip->frequency());
  // The offset serves one Play only; the next starts at 0 again.
  startAt_ = 0;
  playing_ = true;
  paused_ = false;
  AudioSystem::Instance().Notify(AudioEventKind::Play, *this, clip->name());
}

void AudioSource::Stop() {
  // Must be read before the flags are cleared, or no Stop event would ever be sent. Stopping an
  // idle source sends none.
  bool was = playing_ || paused_ || !oneShots_.empty();
  playing_ = false;
  paused_ = false;
  main_.position = 0;
  oneShots_.clear();
  if (was) AudioSystem::Instance().Notify(AudioEventKind::Stop, *this, main_.clip ? main_.clip->name() : "");
}

void AudioSource::Pause() {
  // With nothing to hold, the source is not marked paused and no event is sent.
  if (paused_ || (!playing_ && oneShots_.empty())) return;
  paused_ = true;
  AudioSystem::Instance().Notify(AudioEventKind::Pause, *this, main_.clip ? main_.clip->name() : "");
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioSystem::Instance().Notify(AudioEventKind::UnPause, *this, main_.clip ? main_.clip->name() : "");
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogError("PlayOneShot on '" + PathOf(*this) + "' was called with no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source ('" + PathOf(*this) + "')");
    return;
  }
  // One-shots overlap each other and the main voice, and leave playing_ unset. A negative scale
  // becomes 0.
  oneShots_.push_back(Voice{oneShot, 0.0, std::max(0.0f, volumeScale)});
  AudioSystem::Instance().Notify(AudioEventKind::PlayOneShot, *this, oneShot->name());
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) { PlayOneShot(SoundLibrary::Get(clipName)); }

// Pausing makes this false while playing_ stays set, which lets UnPause carry on from the same
// position.
bool AudioSource::isPlaying() const { return hasSound() && !paused_ && !HeldByListener(); }

bool AudioSource::HeldByListener() const { return AudioListener::pause && !ignoreListenerPause; }

float AudioSource::EffectiveGain() const {
  if (mute) return 0.0f;
  // Each factor is clamped before multiplying: volume 2 with listener volume 0.5 gives 0.5, not 1.
  float g = std::clamp(volume, 0.0f, 1.0f);
  if (!ignoreListenerVolume) g *= std::clamp(AudioListener::volume, 0.0f, 1.0f);
  return g;
}

bool AudioSource::isAudible() const { return isPlaying() && EffectiveGain() > 0.0f; }

float AudioSource::time() const {
  // Describes the main voice only: it is 0 when just one-shots sound, and keeps its value during a
  // pause.
  if (!main_.clip || !playing_) return 0.0f;
  return static_cast<float>(main_.position / main_.clip->frequency());
}

void AudioSource::SetTime(float seconds) {
  float s = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  if (!playing_ || !main_.clip) {
    startAt_ = s;  // the next Play starts there
    return;
  }
  // Seeking to 2 s in a 1.5 s clip at 44100 Hz lands at its end, sample 66150.
  main_.position = static_cast<double>(std::min(s, main_.clip->length())) * main_.clip->frequency();
}

}  // namespace engine

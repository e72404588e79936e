#pragma once
// A sound source on a scene object. Playback runs on real time, so a paused game (time
// scale 0.01) still plays its sounds out at normal speed; only the listener's pause, the
// source's own Pause, or the application going to the background hold it.
//
//   auto& s = obj.AddComponent<engine::AudioSource>();
//   s.clip = engine::SoundLibrary::Get("ClickSound");
//   s.Play();                      // isPlaying() until the clip ends (or forever with loop)
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  // Designer-set values; read live by the mixer, so a change takes effect at once.
  AudioClipPtr clip;
  float volume = 1.0f;            // 0..1
  float pitch = 1.0f;             // playback rate, 0..3 (0 holds the sound where it is)
  bool loop = false;
  bool playOnAwake = true;        // starts the clip each time the source becomes enabled
  bool mute = false;              // silent, but time still runs
  bool ignoreListenerVolume = false;
  bool ignoreListenerPause = false;

  // Starts `clip` from the beginning. Without a clip, or on a disabled source, it logs
  // a warning and nothing plays.
  void Play();
  void Stop();                    // the clip and every one-shot; time goes back to 0
  void Pause();                   // holds the clip and the one-shots
  void UnPause();
  // Plays `oneShot` once on top of whatever this source plays; `clip` is not changed.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  void PlayOneShotNamed(const std::string& clipName);  // the library's clip of that name

  // True from Play until the clip ends or is stopped, and while a one-shot plays. False
  // while paused by Pause() or held by the listener's pause (the sound stops there and
  // carries on from the same place when the pause ends).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Started and not yet ended, stopped or rewound, though perhaps held for now.
  bool hasSound() const { return playing_ || !oneShots_.empty(); }
  // Playing and heard now: not muted, and with a volume above 0 after the listener's volume.
  bool isAudible() const;
  // Position in the clip, in seconds; setting it seeks (clamped to the clip). Set while
  // stopped, it is where the next Play starts.
  float time() const;
  void SetTime(float seconds);

  // The gain the mixer applies to the clip: volume × listener volume (unless ignored), 0 when muted.
  float EffectiveGain() const;
  // Held by the listener's pause (and not ignoring it), or by the application's pause.
  bool HeldByListener() const;

  void OnEnable() override;
  void OnDisable() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Mixer;
  friend class AudioSystem;
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // in the clip's samples
    float volumeScale = 1.0f;
  };
  bool playing_ = false;          // the main clip
  bool paused_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
  bool registered_ = false;
  float startAt_ = 0;
};

}  // namespace engine

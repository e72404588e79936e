/*
 * Gives each entry of `sounds` an audio source and starts or stops it by name. Awake settles which
 * copy is the service: the first takes `instance`, outlives scene loads and makes the sources,
 * while a later one only marks itself and has its object destroyed. An entry has no source before
 * that, so Play and Stop check for one. Entry 0 is handled apart from the others.
 */
#include "core/audio_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/handheld.h"

namespace game {

AudioManager* AudioManager::instance = nullptr;

const engine::ClassInfo& AudioManager::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<AudioManager>("AudioManager")
          .Op("Play", &AudioManager::Play)
          .Op("Stop", &AudioManager::Stop)
          .Op("BgController", &AudioManager::BgController)
          .Op("KillAllSounds", &AudioManager::KillAllSounds)
          .Op("Vibrate", &AudioManager::Vibrate)
          .Field("isSoundMute", &AudioManager::isSoundMute)
          .Field("canVibrate", &AudioManager::canVibrate)
          .Property("sounds", [](const AudioManager& m) {
            // Entries a and b read as [a, b]; no entries read as [].
            std::string out = "[";
            for (size_t i = 0; i < m.sounds.size(); ++i) out += (i ? ", " : "") + m.sounds[i].name;
            return out + "]";
          }));
  return info;
}

void AudioManager::Awake() {
  if (instance && instance != this) {
    // A menu scene loaded again brings its own copy; the running service carries on.
    duplicate_ = true;
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  for (Sound& s : sounds) {
    // Every entry has a source of its own on this object, so stopping one leaves the others
    // playing.
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    s.source = &source;
    source.clip = s.clip;
    source.volume = s.volum;
    source.loop = s.loop;
    source.playOnAwake = s.playOnAwake;
    if (s.playOnAwake) source.Play();
  }
}

void AudioManager::OnDestroy() {
  // Only the end of the run destroys the live service; forget it then so nothing reaches a
  // dead object.
  if (instance == this && !duplicate_) instance = nullptr;
}

Sound* AudioManager::FindSound(const std::string& name) {
  // When two entries share a name, the first in the list is the one used.
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void AudioManager::Play(const std::string& name) {
  Sound* s = FindSound(name);
  if (!s) {
    engine::Debug::LogError("Sound " + name + " not found");
    return;
  }
  // Tested after the lookup, so an unknown name is logged even when muted. Mute only holds back
  // new starts here.
  if (isSoundMute) return;
  if (!s->source) return;
  engine::Debug::Log("value of s is " + engine::World::current().PathOf(s->source->gameObject()) + " (AudioSource)");
  s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
  Sound* s = FindSound(name);
  if (!s) {
    engine::Debug::LogError("Sound " + name + " not found");
    return;
  }
  if (s->source) s->source->Stop();
}

void AudioManager::BgController(bool play) {
  if (sounds.empty() || !sounds[0].source) {
    engine::Debug::LogError("AudioManager has no music entry to start or stop");
    return;
  }
  if (play)
    sounds[0].source->Play();
  else
    sounds[0].source->Stop();
}

void AudioManager::KillAllSounds() {
  // Counting from 1 leaves the background music playing.
  for (size_t i = 1; i < sounds.size(); ++i)
    if (sounds[i].source) sounds[i].source->Stop();
}

void AudioManager::Vibrate() {
  bool was = canVibrate;
  // The flag flips on each call and the device vibrates when it was false: starting from true, the
  // first call is silent and the second vibrates.
  canVibrate = !was;
  if (!was) engine::Handheld::Vibrate();
}

}  // namespace game

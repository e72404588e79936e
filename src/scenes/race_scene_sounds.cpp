// The race scene's own sounds: music, button click, wrong-way warning, win and lose stings.
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/vehicles/bike_controller.h"
#include "race/play.h"
#include "scenes/race_scene_parts.h"

namespace game {

namespace {
engine::AudioSource& Sound(const char* object, const char* clip, float volume, bool loop) {
  auto& s = engine::GameObject::Create(object).AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get(clip);
  s.volume = volume;
  s.loop = loop;
  s.playOnAwake = false;
  return s;
}
}  // namespace

void BuildRaceSounds(RaceSceneParts& parts) {
  play& p = *parts.controller;
  p.BGM = &Sound("RaceMusic", "MusicLoop", 0.6f, true);
  p.Clickss = &Sound("ClickSound", "ClickSound", 1.0f, false);
  p.WrongSound = &Sound("WrongWaySound", "WrongWay", 0.9f, false);
  Sound("WinSound", "WinSting", 1.0f, false);
  Sound("LoseSound", "LoseSting", 1.0f, false);
  // Every frame the bike keeps the music clear of the listener's volume.
  for (engine::GameObject* bike : p.bikes)
    if (auto* c = bike->GetComponent<engine::BikeController>()) c->music = p.BGM;
}

}  // namespace game

// The race scene's own sounds: music, button click, wrong-way warning, win and lose stings,
// and each bike's engine, gears, tyres and wind.
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/bike_engine_sound.h"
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

// What each of the garage's bikes has under its tank: a screaming four for the sport bike, a
// triple for the naked bike, a single for the dirt bike and a lazy V-twin for the cruiser.
engine::EngineCharacter BikeEngine(size_t bike) {
  engine::EngineCharacter e;
  switch (bike % 4) {
    case 0: e = {"inline-four", 4, {}, 430, 0.08f, 0.15f, 11}; break;
    case 1: e = {"triple", 3, {}, 330, 0.15f, 0.25f, 12}; break;
    case 2: e = {"single", 1, {}, 240, 0.35f, 0.5f, 13}; break;
    default: e = {"v-twin", 2, {270, 450}, 150, 0.3f, 0.7f, 14}; break;
  }
  return e;
}

void AddEngineSound(engine::GameObject& bike, size_t engineKind, bool player) {
  auto& sound = bike.AddComponent<engine::BikeEngineSound>();
  sound.character = BikeEngine(engineKind);
  sound.playerBike = player;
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

  for (size_t i = 0; i < p.bikes.size(); ++i) AddEngineSound(*p.bikes[i], i, true);
  for (size_t i = 0; i < p.aiBikes.size(); ++i) AddEngineSound(*p.aiBikes[i], i + 1, false);
}

}  // namespace game

#pragma once
// Lights, fires, sirens, texts and emitters switched on and off by chained timed calls: each
// step schedules the next, so a cycle lasts as long as its component. A step that meets a
// missing child or source says so once and ends there, which ends that cycle.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace game {

// True while a race is on: the race controller has started the level and the game is not
// paused, over or won.
bool RaceRunning();

// Its 3D text red for a second, white for a second, from every enable.
class BlinkIt : public engine::Component {
  ENGINE_COMPONENT(BlinkIt)
 public:
  void OnEnable() override;
  void Red();
  void White();

 private:
  MissingReferences missing_;
};

// The same for an interface text.
class BlinkWrong : public engine::Component {
  ENGINE_COMPONENT(BlinkWrong)
 public:
  void OnEnable() override;
  void Red();
  void White();

 private:
  MissingReferences missing_;
};

// Its own object shown for 2 s, hidden for 3 s; the timed call brings it back while it is off.
class FireOnOff : public engine::Component {
  ENGINE_COMPONENT(FireOnOff)
 public:
  void Start() override;
  void FireOn();
  void FireOff();
};

// Child 0 and child 1 take turns, 0.8 s each.
class LightOnOff : public engine::Component {
  ENGINE_COMPONENT(LightOnOff)
 public:
  void Start() override;
  void RedOn();
  void BlueOn();

 private:
  bool Pair(engine::GameObject*& first, engine::GameObject*& second);
  MissingReferences missing_;
};

// Children "RedLight" and "BlueLight" take turns, 0.5 s each, while a race is on.
class PoliceLight : public engine::Component {
  ENGINE_COMPONENT(PoliceLight)
 public:
  void Start() override;
  void RedLight();
  void BlueLight();

 private:
  bool Lights(engine::GameObject*& red, engine::GameObject*& blue);
  MissingReferences missing_;
};

// Its own siren for 1.5 s, then the child "Siren2" for 6 s, while a race is on.
class SirenPlay : public engine::Component {
  ENGINE_COMPONENT(SirenPlay)
 public:
  void Start() override;
  void SoundFirst();
  void SoundSecond();

 private:
  MissingReferences missing_;
};

// Starts its particle emitter 2 s in and every 4 s after.
class PlayNos : public engine::Component {
  ENGINE_COMPONENT(PlayNos)
 public:
  void Start() override;
  void Play();

 private:
  MissingReferences missing_;
};

// Hides its own object 8 s after it starts.
class FalseThis : public engine::Component {
  ENGINE_COMPONENT(FalseThis)
 public:
  void Start() override;
  void False();
};

}  // namespace game

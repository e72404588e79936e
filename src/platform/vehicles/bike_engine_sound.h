#pragma once
// A bike's sound: its engine (two synthesised loops, overrun and load, blended by throttle and
// played at the revs), a clunk at each gear change, tyre roar growing with speed and lean, a
// thud when the bike crashes, and for the player's own bike the wind at speed. Rivals fall
// silent with distance from the camera so the player's engine stays in front.
//
// It reads the bike it sits on: a BikeController gives revs, gear and throttle as the rider
// works them; a VehicleController (the rivals) gives speed and throttle, and a gearbox of the
// same make-up as the player's stands in for the revs.
#include <string>

#include "platform/audio/engine_tone.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {

class AudioSource;
class BikeController;
class VehicleController;

// What the sound does at one moment: pitch for the engine loops, their volumes, tyres and wind.
struct EngineSoundMix {
  float enginePitch = 1;
  float overrunVolume = 0, loadVolume = 0;
  float tyreVolume = 0, tyrePitch = 1;
  float windVolume = 0;
};
// `throttle` 0..1, `speedFraction` speed over the bike's top speed, `leanDegrees` either way.
EngineSoundMix MixEngineSound(float rpm, float throttle, float speedFraction, float leanDegrees);

// The stand-in gearbox for bikes whose controller reports no revs: six gears over the top
// speed, up a gear at 9300 rpm and down at 5200, as the player's automatic gearbox.
struct VirtualGearbox {
  float idleRpm = 1200, maxRpm = 10500;
  int gears = 6;
  int gear = 1;
  float rpm = 1200;
  // Returns true when the gear changed.
  bool Update(float speedKmh, float topSpeedKmh, float throttle);
};

class BikeEngineSound : public Component {
  ENGINE_COMPONENT(BikeEngineSound)
 public:
  EngineCharacter character;
  float volume = 0.75f;
  bool playerBike = false;        // heard at full volume wherever the camera is, with wind
  float hearingDistance = 80;     // metres at which a rival's sound has faded out
  float topSpeed = 200;           // km/h, for rivals whose controller does not say

  float rpm() const { return rpm_; }
  int gear() const { return gear_; }
  int gearChanges() const { return gearChanges_; }
  const EngineSoundMix& mix() const { return mix_; }
  AudioSource* loadSource() const { return load_; }
  AudioSource* overrunSource() const { return overrun_; }

  void Start() override;
  void Update() override;

 private:
  AudioSource& Loop(const char* object, AudioClipPtr clip);
  float DistanceGain() const;

  AudioSource* overrun_ = nullptr;
  AudioSource* load_ = nullptr;
  AudioSource* tyres_ = nullptr;
  AudioSource* wind_ = nullptr;
  BikeController* bike_ = nullptr;
  VehicleController* vehicle_ = nullptr;
  VirtualGearbox gearbox_;
  EngineSoundMix mix_;
  float rpm_ = 0, throttle_ = 0;
  int gear_ = 1, gearChanges_ = 0;
  bool crashed_ = false;
};

}  // namespace engine

#pragma once
// The player's motorbike (motorbike physics package): throttle, brake and steering in; speed,
// gear, revs and ground contact out, on the arcade chassis. The automatic gearbox shifts by
// itself; in manual mode ShiftUp/ShiftDown choose the gear (0 is reverse) and ToggleNeutral
// frees the engine. Every frame it applies the player's "Sounds" setting to the global
// listener and keeps `music` (the race music) ignoring the listener volume.
#include <utility>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/vehicles/bike_chassis.h"

namespace engine {

class AudioSource;
class GameObject;
class Rigidbody;

class BikeController : public Component {
  ENGINE_COMPONENT(BikeController)
 public:
  // Inputs.
  float throttle = 0;          // 0..1
  float reverseThrottle = 0;   // -1..0: brakes while rolling forward, then backs up
  float steering = 0;          // -1..1, positive to the right
  bool stopInput = false;      // the bike stops taking input: it rolls on, upright, with nothing applied

  // Gearbox.
  bool automaticGear = true;
  int currentGear = 1;         // 1..gearCount; 0 is reverse (manual mode, or backing up in automatic)
  bool neutral = false;        // manual mode: the engine drives nothing

  // Settings.
  float maxSpeed = 200;        // km/h
  float driveForce = 2400;     // newtons at the rear wheel, full throttle, low speed
  float brakeForce = 3200;     // newtons
  float reverseSpeed = 25;     // km/h
  int gearCount = 6;
  float idleRpm = 1200, maxRpm = 10500, shiftUpRpm = 9300, shiftDownRpm = 5200;
  float shiftTime = 0.12f;     // seconds without drive while the automatic gearbox shifts
  // Share of driveForce by share of maxSpeed, as rising points; empty: the force falls off as
  // 1 - share³.
  std::vector<std::pair<float, float>> powerCurve;
  float leanRate = 8;          // 1/s: how quickly the shown lean follows the bend
  GameObject* riderMount = nullptr;  // where the rider sits (the rider animation seats it here)
  GameObject* leanPivot = nullptr;   // the part of the model that leans into the bends
  BikeChassisSettings chassis;

  // Hooks set by the game: a source that must keep ignoring the listener volume (the race
  // music), and the engine's own sound, whose pitch follows the revs.
  AudioSource* music = nullptr;
  AudioSource* engineSound = nullptr;

  // Crash mark: the rider has fallen. The bike gets no drive and no upright help until the
  // rider animation clears it.
  bool crashed = false;

  // State.
  float speed() const { return speed_; }   // km/h
  float forwardSpeed() const { return forwardSpeed_; }  // km/h along the heading, negative backwards
  float rpm() const { return rpm_; }
  float shiftPower() const { return shiftPower_; }  // 0..100: how far the revs are toward the next shift
  bool grounded() const { return chassis_.state().grounded; }
  float lean() const { return lean_; }     // degrees, positive to the right
  const BikeChassisState& chassisState() const { return chassis_.state(); }

  // Manual gearbox.
  void ShiftUp();
  void ShiftDown();
  void ToggleNeutral();
  // Buttons bound by name.
  void SetThrottle(float v) { throttle = v; }
  void SetSteering(float v) { steering = v; }
  void SetReverseThrottle(float v) { reverseThrottle = v; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  float GearTopSpeed(int gear) const;  // m/s
  float PowerShare(float speedShare) const;
  void UpdateGearAndRevs(float vf, float dt);

  Rigidbody* body_ = nullptr;
  BikeChassis chassis_;
  float speed_ = 0, forwardSpeed_ = 0, rpm_ = 0, shiftPower_ = 0, lean_ = 0;
  float shifting_ = 0;
};

}  // namespace engine

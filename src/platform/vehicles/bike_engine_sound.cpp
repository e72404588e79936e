/*
 * Turns a bike's speed, throttle, revs and lean into the volume and pitch of looping sounds, frame
 * by frame. Start finds the controller on the same object and creates the loops silent; Update
 * then reads that controller, smooths the throttle, has MixEngineSound work out the levels and
 * scales them by DistanceGain. A bike whose controller gives no revs gets them from
 * VirtualGearbox, which keeps its gear from call to call. Update does nothing until Start has made
 * the loops.
 */
#include "platform/vehicles/bike_engine_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace engine {

const ClassInfo& BikeEngineSound::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<BikeEngineSound>("BikeEngineSound")
                                              .Field("volume", &BikeEngineSound::volume)
                                              .Field("playerBike", &BikeEngineSound::playerBike)
                                              .Field("hearingDistance", &BikeEngineSound::hearingDistance)
                                              .Property("rpm", [](const BikeEngineSound& s) { return std::to_string(s.rpm()); })
                                              .Property("gear", [](const BikeEngineSound& s) { return std::to_string(s.gear()); }));
  return info;
}

EngineSoundMix MixEngineSound(float rpm, float throttle, float speedFraction, float leanDegrees) {
  EngineSoundMix m;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  speedFraction = std::clamp(speedFraction, 0.0f, 1.2f);
  m.enginePitch = std::clamp(rpm / kToneRpm, 0.25f, 3.0f);
  // Runs from 0 at 1200 rpm to 1 at 10500. A shut throttle at idle gives the overrun loop 0.55 *
  // 0.6 = 0.33 and the load loop 0; full throttle at 10500 rpm gives them 0.1375 and 1.
  float revs = std::clamp((rpm - 1200.0f) / 9300.0f, 0.0f, 1.0f);
  // The overrun loop carries idle and the shut-throttle coast; load takes over with the throttle
  // and grows with the revs.
  m.overrunVolume = 0.55f * (1.0f - 0.75f * throttle) * (0.6f + 0.4f * revs);
  m.loadVolume = throttle * (0.45f + 0.55f * revs);
  float lean = std::min(std::fabs(leanDegrees), 45.0f) / 45.0f;
  m.tyreVolume = std::min(1.0f, speedFraction) * (0.25f + 0.35f * lean);
  m.tyrePitch = 0.7f + 0.6f * std::min(1.0f, speedFraction);
  m.windVolume = 0.6f * speedFraction * speedFraction;
  return m;
}

// Moves at most one gear per call, so a jump in speed takes several frames to work through the
// gears. With a top speed of 200, first gear tops out near 52 km/h and second near 88: the shift
// up comes at about 45 km/h and lands near 6000 rpm, while the shift back waits until about 38.
// That gap keeps the gearbox from flipping between the two.
bool VirtualGearbox::Update(float speedKmh, float topSpeedKmh, float throttle) {
  float top = std::max(20.0f, topSpeedKmh);
  auto gearTop = [&](int g) { return top * std::pow(static_cast<float>(g) / static_cast<float>(gears), 0.75f); };
  int before = gear;
  float speed = std::max(0.0f, speedKmh);
  auto revsIn = [&](int g) { return idleRpm + (maxRpm - idleRpm) * std::min(1.0f, speed / gearTop(g)); };
  if (gear < gears && revsIn(gear) > 9300.0f) ++gear;
  else if (gear > 1 && revsIn(gear) < 5200.0f && revsIn(gear - 1) < 9300.0f) --gear;
  float target = revsIn(gear);
  // A free-revving engine with the bike held still: the throttle alone lifts the revs a little.
  if (speed < 3.0f) target = idleRpm + 2500.0f * std::clamp(throttle, 0.0f, 1.0f);
  rpm = target;
  return gear != before;
}

AudioSource& BikeEngineSound::Loop(const char* object, AudioClipPtr clip) {
  GameObject& o = GameObject::Create(object, &gameObject().transform());
  auto& s = o.AddComponent<AudioSource>();
  s.clip = std::move(clip);
  s.loop = true;
  // The loop starts playing at once, so it stays silent until the first Update sets its level.
  s.volume = 0;
  s.playOnAwake = true;
  s.Play();
  return s;
}

void BikeEngineSound::Start() {
  bike_ = gameObject().GetComponent<BikeController>();
  vehicle_ = gameObject().GetComponent<VehicleController>();
  // Read once here: a top speed changed later on the controller does not reach the mix.
  if (!bike_ && vehicle_)
    if (auto* ai = gameObject().GetComponent<AIVehicleController>()) topSpeed = ai->topSpeed;
  if (bike_) topSpeed = bike_->maxSpeed;
  overrun_ = &Loop("EngineOverrun", EngineToneClip(character, false));
  load_ = &Loop("EngineLoad", EngineToneClip(character, true));
  tyres_ = &Loop("TyreRoar", SoundLibrary::Get("TyreRoar"));
  if (playerBike) wind_ = &Loop("WindRush", SoundLibrary::Get("Wind"));
  rpm_ = bike_ ? bike_->idleRpm : gearbox_.idleRpm;
}

float BikeEngineSound::DistanceGain() const {
  if (playerBike) return 1;
  Camera* cam = Camera::main();
  if (!cam) return 0.5f;
  float d = Vector3::Distance(cam->transform().position(), transform().position());
  // At half the hearing distance fade is 0.5 and the gain 0.6 * 0.25 = 0.15. The inner max keeps a
  // hearing distance of 0 from dividing by zero.
  float fade = std::clamp(1.0f - d / std::max(1.0f, hearingDistance), 0.0f, 1.0f);
  return 0.6f * fade * fade;  // rivals sit under the player's own engine even alongside
}

void BikeEngineSound::Update() {
  if (!load_) return;
  float speed = 0, lean = 0;
  bool crashed = false;
  int gear = gear_;
  // Smoothed so a tapped button does not chop the sound.
  float k = std::min(1.0f, Time::deltaTime * 10.0f);
  if (bike_) {
    throttle_ += (std::max(0.0f, bike_->throttle) - throttle_) * k;
    rpm_ = bike_->rpm() > 0 ? bike_->rpm() : bike_->idleRpm;
    speed = bike_->speed();
    lean = bike_->lean();
    crashed = bike_->crashed;
    gear = bike_->currentGear;
  } else if (vehicle_) {
    throttle_ += (std::max(0.0f, vehicle_->throttle) - throttle_) * k;
    speed = vehicle_->speed();
    gearbox_.Update(speed, topSpeed, throttle_);
    // The gearbox's revs jump at a shift; easing them here lets the pitch slide instead.
    rpm_ += (gearbox_.rpm - rpm_) * k;
    gear = gearbox_.gear;
  }
  if (gear != gear_) {
    // Only a change while riding is heard; the gearbox settling at the start is not.
    if (speed > 5.0f) {
      ++gearChanges_;
      load_->PlayOneShot(SoundLibrary::Get("GearShift"), 0.5f + 0.5f * throttle_);
    }
    // Stored even when no clunk was played, so a shift made at a crawl is not heard late.
    gear_ = gear;
  }
  // Compared with last frame's mark, so the thud plays once per fall although crashed stays set.
  if (crashed && !crashed_) load_->PlayOneShot(SoundLibrary::Get("Hit"), 1.0f);
  crashed_ = crashed;

  mix_ = MixEngineSound(rpm_, throttle_, speed / std::max(1.0f, topSpeed), lean);
  float gain = volume * DistanceGain();
  overrun_->pitch = load_->pitch = mix_.enginePitch;
  overrun_->volume = gain * mix_.overrunVolume;
  load_->volume = gain * mix_.loadVolume;
  tyres_->volume = gain * mix_.tyreVolume;
  tyres_->pitch = mix_.tyrePitch;
  if (wind_) wind_->volume = gain * mix_.windVolume;
}

}  // namespace engine

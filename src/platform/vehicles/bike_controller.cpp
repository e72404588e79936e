/*
 * Turns the rider's controls into chassis input each physics step, and the result into lean and
 * engine sound each frame. FixedUpdate reads the control fields, updates gear and revs first,
 * because a shift begun there cuts the automatic's drive in that same step, then fills a
 * BikeChassisInput and steps the chassis. Update only reads what that left behind: the chassis
 * lean tilts leanPivot and the revs set the engine's pitch.
 */
#include "platform/vehicles/bike_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_table.h"
#include "platform/vehicles/sounds_setting.h"

namespace engine {

const ClassInfo& BikeController::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<BikeController>("BikeController")
          .Op("ShiftUp", &BikeController::ShiftUp)
          .Op("ShiftDown", &BikeController::ShiftDown)
          .Op("ToggleNeutral", &BikeController::ToggleNeutral)
          .Op("SetThrottle", &BikeController::SetThrottle)
          .Op("SetSteering", &BikeController::SetSteering)
          .Op("SetReverseThrottle", &BikeController::SetReverseThrottle)
          .Field("throttle", &BikeController::throttle)
          .Field("reverseThrottle", &BikeController::reverseThrottle)
          .Field("steering", &BikeController::steering)
          .Field("stopInput", &BikeController::stopInput)
          .Field("automaticGear", &BikeController::automaticGear)
          .Field("currentGear", &BikeController::currentGear)
          .Field("neutral", &BikeController::neutral)
          .Field("maxSpeed", &BikeController::maxSpeed)
          .Field("driveForce", &BikeController::driveForce)
          .Field("brakeForce", &BikeController::brakeForce)
          .Field("reverseSpeed", &BikeController::reverseSpeed)
          .Field("gearCount", &BikeController::gearCount)
          .Field("leanRate", &BikeController::leanRate)
          .Field("riderMount", &BikeController::riderMount)
          .Field("leanPivot", &BikeController::leanPivot)
          .Field("crashed", &BikeController::crashed)
          .Field("music", &BikeController::music)
          .Property("speed", [](const BikeController& b) { return FormatFloat(b.speed()); })
          .Property("rpm", [](const BikeController& b) { return FormatFloat(b.rpm()); })
          .Property("shiftPower", [](const BikeController& b) { return FormatFloat(b.shiftPower()); })
          .Property("grounded", [](const BikeController& b) { return std::string(b.grounded() ? "true" : "false"); });
  return info;
}

void BikeController::Awake() {
  body_ = gameObject().GetComponent<Rigidbody>();
  rpm_ = idleRpm;
  chassis_.settings = chassis;
}

void BikeController::ShiftUp() {
  if (automaticGear) return;
  // Out of neutral the first press only engages the gear already selected: neutral over gear 2
  // goes to 2, whereas ShiftDown from there goes to 1.
  if (neutral) neutral = false;
  else currentGear = std::min(currentGear + 1, gearCount);
}

void BikeController::ShiftDown() {
  if (automaticGear) return;
  // Gear 0 is reverse, the lowest a manual box goes.
  currentGear = std::max(currentGear - 1, 0);
  neutral = false;
}

void BikeController::ToggleNeutral() {
  if (!automaticGear) neutral = !neutral;
}

float BikeController::GearTopSpeed(int gear) const {
  float top = maxSpeed / 3.6f;
  if (gear <= 0) return reverseSpeed / 3.6f;
  // Gears share the top speed evenly: with maxSpeed 200 and five gears, gear 2 tops out at 80
  // km/h, or 22.2 m/s.
  return top * static_cast<float>(std::min(gear, gearCount)) / std::max(gearCount, 1);
}

float BikeController::PowerShare(float share) const {
  share = std::clamp(share, 0.0f, 1.0f);
  // Without a curve the pull fades with the cube of the speed share: 0.875 of it is left at half
  // speed and none at the top, which is what ends the acceleration.
  if (powerCurve.empty()) return 1 - share * share * share;
  return PowerCurveAt(powerCurve, share);
}

void BikeController::UpdateGearAndRevs(float vf, float dt) {
  if (shifting_ > 0) shifting_ -= dt;
  if (automaticGear) {
    neutral = false;
    if (vf < -0.3f) {
      currentGear = 0;
    } else {
      currentGear = std::clamp(currentGear, 1, std::max(gearCount, 1));
      // Several gears can change in one step, as after a sudden stop; the count bounds the loop.
      for (int guard = 0; guard < gearCount; ++guard) {
        float r = idleRpm + (maxRpm - idleRpm) * std::fabs(vf) / GearTopSpeed(currentGear);
        if (r > shiftUpRpm && currentGear < gearCount) ++currentGear, shifting_ = shiftTime;
        else if (r < shiftDownRpm && currentGear > 1 &&
                 idleRpm + (maxRpm - idleRpm) * std::fabs(vf) / GearTopSpeed(currentGear - 1) < shiftUpRpm * 0.97f)
          --currentGear;
        else break;
      }
    }
  }
  float share = neutral ? 0.0f : std::fabs(vf) / GearTopSpeed(currentGear);
  float loaded = idleRpm + (maxRpm - idleRpm) * std::min(share, 1.0f);
  // In neutral the revs follow the throttle instead of the road speed, up to 85% of the range
  // above idle.
  float free = idleRpm + (maxRpm - idleRpm) * 0.85f * std::clamp(throttle, 0.0f, 1.0f);
  float wanted = neutral ? free : loaded;
  rpm_ += (wanted - rpm_) * std::min(1.0f, dt * 12);
  // 0 at the shift-down revs and 100 at the shift-up revs; the floor of 1 avoids dividing by zero
  // when the two are equal.
  shiftPower_ = std::clamp((rpm_ - shiftDownRpm) / std::max(shiftUpRpm - shiftDownRpm, 1.0f), 0.0f, 1.0f) * 100;
}

void BikeController::FixedUpdate() {
  // Looked up again for a body added after Awake; until there is one, gears and revs stand still
  // too.
  if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
  if (!body_) return;
  // Copied each step, so changes to `chassis` while riding take effect.
  chassis_.settings = chassis;
  float dt = Time::fixedDeltaTime;
  float vf = Vector3::Dot(body_->velocity(), body_->transform().forward());
  float gas = stopInput ? 0.0f : std::clamp(throttle, 0.0f, 1.0f);
  float back = stopInput ? 0.0f : -std::clamp(reverseThrottle, -1.0f, 0.0f);
  float steer = stopInput ? 0.0f : std::clamp(steering, -1.0f, 1.0f);
  UpdateGearAndRevs(vf, dt);

  BikeChassisInput in;
  in.steer = steer;
  in.upright = !crashed;
  float top = maxSpeed / 3.6f;
  auto forwardDrive = [&](float limit) {
    return driveForce * gas * PowerShare(vf / std::max(limit, 0.1f));
  };
  if (!crashed) {
    if (automaticGear) {
      // On an automatic one control both stops and reverses: above 1 m/s forward it brakes, below
      // that it drives backwards. Either way the throttle is ignored while it is held.
      if (back > 0 && vf > 1.0f) {
        in.brakeForce = brakeForce * back;
      } else if (back > 0) {
        float share = std::clamp(-vf / std::max(reverseSpeed / 3.6f, 0.1f), 0.0f, 1.0f);
        // Reverse has 35% of the drive, fading evenly to nothing at reverseSpeed; at half that
        // speed 17.5% is left.
        in.driveForce = -driveForce * 0.35f * back * (1 - share);
      } else if (shifting_ <= 0) {
        in.driveForce = forwardDrive(top);
      }
    } else {
      // With manual gears this control only brakes; reversing takes gear 0 and the ordinary
      // throttle.
      if (back > 0) in.brakeForce = brakeForce * back;
      if (!neutral && currentGear == 0) {
        float share = std::clamp(-vf / std::max(reverseSpeed / 3.6f, 0.1f), 0.0f, 1.0f);
        in.driveForce = -driveForce * 0.35f * gas * (1 - share);
      } else if (!neutral) {
        in.driveForce = forwardDrive(GearTopSpeed(currentGear));
      }
    }
  }
  // Going in as brake force, drag can slow the bike but not push it backwards, and the chassis
  // applies it only on the ground and upright. At 40 m/s a 200 kg bike meets 400 N of air and
  // about 24 N of rolling resistance.
  in.brakeForce += 0.25f * vf * vf * (body_->mass / 200) + 0.012f * body_->mass * 9.81f;  // air and rolling
  chassis_.Step(*body_, dt, in);
  speed_ = body_->velocity().magnitude() * 3.6f;
  forwardSpeed_ = chassis_.state().forwardSpeed * 3.6f;
}

void BikeController::Update() {
  ApplySoundsToListener();
  if (music) music->ignoreListenerVolume = true;
  float target = crashed ? 0.0f : chassis_.state().lean;
  // The cap at 1 keeps a long frame from overshooting the target lean. A crashed bike eases back
  // to 0.
  lean_ += (target - lean_) * std::min(1.0f, Time::deltaTime * leanRate);
  if (leanPivot) leanPivot->transform().SetLocalEulerAngles({0, 0, -lean_});
  if (engineSound) {
    // Pitch runs from 0.55 at idle to 2.0 at maxRpm.
    engineSound->pitch = 0.55f + 1.45f * std::clamp((rpm_ - idleRpm) / std::max(maxRpm - idleRpm, 1.0f), 0.0f, 1.0f);
    if (engineSound->isActiveAndEnabled() && !engineSound->hasSound()) engineSound->Play();
  }
}

}  // namespace engine

/*
 * Turns a held pointer into a value from 0 to 1 and writes it to the listed bikes each frame. The
 * pointer events only flip a flag; Update ramps the value, writes the control that belongs to the
 * object's name, then runs the check that straightens the steering. That check runs on every
 * button, whatever its role, and reads the values of the two steering buttons. Buttons otherwise
 * meet only in the bike controllers they write to.
 */
#include "riders/controller_bike_ravo.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/vehicles/bike_controller.h"

namespace game {

using engine::BikeController;
using engine::GameObject;

const engine::ClassInfo& Controller_bike_ravo::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<Controller_bike_ravo>("Controller_bike_ravo")
                                            .Field("PLAYER", &Controller_bike_ravo::PLAYER)
                                            .Field("input", &Controller_bike_ravo::input)
                                            .Field("sensitivity", &Controller_bike_ravo::sensitivity)
                                            .Field("pressing", &Controller_bike_ravo::pressing);
  return info;
}

void Controller_bike_ravo::OnPointerDown(const engine::PointerEventData&) { pressing = true; }
void Controller_bike_ravo::OnPointerUp(const engine::PointerEventData&) { pressing = false; }

void Controller_bike_ravo::OnDisable() {
  // The bikes keep the last values written; only the button lets go.
  input = 0.0f;
  pressing = false;
}

Controller_bike_ravo::Role Controller_bike_ravo::RoleFromName() const {
  const std::string& name = gameObject().name();
  if (name == "Gas") return Role::Gas;
  if (name == "Brake") return Role::Brake;
  if (name == "Left") return Role::Left;
  if (name == "Right") return Role::Right;
  return Role::None;
}

void Controller_bike_ravo::Update() {
  const float step = engine::Time::deltaTime * sensitivity;
  // With the default sensitivity of 5, a frame of 0.02 s moves the value by 0.1, so a full press
  // or release takes about 0.2 s. The clamp stops a long hold from building up a value that would
  // delay the release.
  input = engine::Mathf::Clamp01(pressing ? input + step : input - step);
  if (!WriteRole(RoleFromName())) return;
  ResetSteering();
}

bool Controller_bike_ravo::ForEachBike(const std::function<void(BikeController&)>& write) {
  for (GameObject* bike : PLAYER) {
    BikeController* c = bike ? bike->GetComponent<BikeController>() : nullptr;
    if (!c) {
      // The same gap is met every frame: say it once.
      if (!reportedMissingBike_)
        engine::Debug::LogError("Controller_bike_ravo on " + gameObject().name() +
                                ": a PLAYER entry has no bike controller");
      reportedMissingBike_ = true;
      return false;
    }
    write(*c);
  }
  return true;
}

bool Controller_bike_ravo::WriteRole(Role role) {
  switch (role) {
    case Role::Gas: return ForEachBike([this](BikeController& b) { b.throttle = input; });
    case Role::Brake:
      if (input > 0.0f)
        return ForEachBike([this](BikeController& b) {
          b.throttle = 0.0f;
          b.reverseThrottle = -input;
        });
      // A released brake clears only its own control: zeroing the throttle here as well would wipe
      // out what the Gas button writes.
      return ForEachBike([](BikeController& b) { b.reverseThrottle = 0.0f; });
    case Role::Left:
      // Below the threshold nothing is written, yet the result is still true, so Update goes on to
      // the straightening check.
      if (input > kSteerWrites) return ForEachBike([this](BikeController& b) { b.steering = -input; });
      return true;
    case Role::Right:
      if (input > kSteerWrites) return ForEachBike([this](BikeController& b) { b.steering = input; });
      return true;
    case Role::None: return true;
  }
  return true;
}

void Controller_bike_ravo::ResetSteering() {
  // The scene may swap its control layout at any time: the buttons are looked up again
  // whenever anything a look-up by name could see has changed.
  SteeringButtons& kept = steeringButtons_;
  // A failed look-up is kept too, as null, and is not tried again until the stamp moves.
  if (kept.stamp != GameObject::lookupStamp()) {
    auto valueOf = [](const char* name) -> const Controller_bike_ravo* {
      GameObject* o = GameObject::Find(name);
      return o ? o->GetComponent<Controller_bike_ravo>() : nullptr;
    };
    kept.left = valueOf("Left");
    kept.right = valueOf("Right");
    kept.stamp = GameObject::lookupStamp();
  }
  const Controller_bike_ravo* left = kept.left;
  const Controller_bike_ravo* right = kept.right;
  if (!left || !right) return;
  // One button at 0.1 or more is enough to block the reset: 0.15 and 0 keep the last steering
  // written, 0.05 and 0 straighten it.
  if (left->input >= kSteerResets || right->input >= kSteerResets) return;
  ForEachBike([](BikeController& b) { b.steering = 0.0f; });
}

}  // namespace game

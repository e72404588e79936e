#pragma once
// One on-screen driving button ("Gas", "Brake", "Left" or "Right", by its object's name).
// Its value ramps up while a finger holds it and back down after, and each frame it writes
// the value into the bike controllers of PLAYER: throttle, brake or steering. Steering only
// takes a value above 0.2, and goes back to straight once both steering buttons have fallen
// below 0.1, so a short tap does not jerk the bars and the value in between holds.
#include <functional>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class BikeController;
class GameObject;
}

namespace game {

class Controller_bike_ravo : public engine::Component {
  ENGINE_COMPONENT(Controller_bike_ravo)
 public:
  std::vector<engine::GameObject*> PLAYER;  // every listed bike gets the same values
  float input = 0.0f;                       // 0..1
  float sensitivity = 5.0f;                 // per second
  bool pressing = false;

  // Thresholds of the steering buttons.
  static constexpr float kSteerWrites = 0.2f;  // above: the button steers
  static constexpr float kSteerResets = 0.1f;  // both below: steering straight

  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;
  void Update() override;
  void OnDisable() override;

 private:
  enum class Role { None, Gas, Brake, Left, Right };
  Role RoleFromName() const;
  // False when a listed bike has no controller: the rest of the update is dropped.
  bool WriteRole(Role role);
  void ResetSteering();
  // Writes each listed bike in turn; stops, false, at one that has no bike controller.
  bool ForEachBike(const std::function<void(engine::BikeController&)>& write);
  bool reportedMissingBike_ = false;
  // The steering buttons found by name, and the look-up stamp they were found at.
  struct SteeringButtons {
    uint64_t stamp = 0;
    const Controller_bike_ravo* left = nullptr;
    const Controller_bike_ravo* right = nullptr;
  };
  SteeringButtons steeringButtons_;
};

}  // namespace game

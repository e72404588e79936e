#pragma once
// What a race's fights came to, for the race report: kicks the player landed, kicks that
// landed on the player, and changes of place between any two riders. Counted from the
// race's start; the race scene starts the count again each time it is loaded.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class WaypointContainer;
}  // namespace engine

namespace game {

struct RaceTally {
  int overtakes = 0;
  int kicksGiven = 0;  // by the player, on a rival still seated
  int kicksTaken = 0;  // by a rival, on the player still seated

  static RaceTally& Current();
  static void Reset() { Current() = RaceTally{}; }
};

// Counts changes of place between any two riders while the race runs. Each rider's progress
// is its distance along the rivals' route, laps included; two riders change places when the
// one behind gets `margin` metres ahead of the other (so riding side by side counts nothing).
class OvertakeCounter : public engine::Component {
  ENGINE_COMPONENT(OvertakeCounter)
 public:
  // The player's bike first, then the rivals; the race controller's when not set.
  std::vector<engine::GameObject*> riders;
  engine::GameObject* route = nullptr;      // a WaypointContainer; the first rival's when not set
  float margin = 2.0f;                      // metres
  int everySteps = 5;                       // physics steps between looks

  void Start() override;
  void FixedUpdate() override;

  // The rider's distance along the route so far (metres), as last seen.
  float ProgressOf(size_t rider) const { return rider < progress_.size() ? progress_[rider] : 0.0f; }

 private:
  bool Racing() const;
  bool Prepare();
  float AlongRoute(size_t rider);  // 0..length, from the rider's last known leg

  engine::WaypointContainer* path_ = nullptr;
  std::vector<float> legStart_;  // distance along the route where each leg starts
  float length_ = 0;
  std::vector<int> leg_;          // per rider: the leg it was last found on
  std::vector<float> progress_;   // per rider: unwrapped distance
  std::vector<int> ahead_;        // per pair i<j: +1 i ahead, -1 j ahead, 0 not known yet
  int step_ = 0;
  bool started_ = false;
};

}  // namespace game

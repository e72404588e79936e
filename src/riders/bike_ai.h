#pragma once
// A computer rider on a bike controller: it rides toward its route points, one "AIPoint" zone
// at a time, turns where a "Right" or "Left" zone says (for a second), and every 50 physics
// steps checks its way: the throttle back open, and a bike standing still turned 30 degrees
// to find a way out. Headings are compared without wrapping, so only two headings either side
// of north ask for a turn of their own; the zones do the rest. Nothing moves while the game
// is paused, over or completed.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class BikeController;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class BikeAI : public engine::Component {
  ENGINE_COMPONENT(BikeAI)
 public:
  static constexpr int kCheckEvery = 50;     // physics steps
  static constexpr float kNear = 20.0f;      // metres: nearer than this, the heading is checked
  static constexpr float kStuckSpeed = 1.0f; // km/h
  static constexpr float kStuckTurn = 30.0f; // degrees
  static constexpr float kTurnSeconds = 1.0f;

  std::vector<engine::Transform*> pointsAI;
  int ind = 0;
  int count = 0;
  float dist = 0;
  float angle = 0;
  bool notCount = false;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void StopSteer();

 private:
  engine::BikeController* bike_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
};

// A rider's gesture every 3 s: the animator trigger "Right", "Jump" or "Left", picked at random.
class RandomAIAnim : public engine::Component {
  ENGINE_COMPONENT(RandomAIAnim)
 public:
  static constexpr float kEvery = 3.0f;
  int pick = -1;  // the last pick, 0 to 2

  void Start() override;
  void PlayAnim();
};

}  // namespace game

#pragma once
// Air drag on the bike only while it is off the ground: a jump loses some speed, the road
// costs none. Once the race is won the finish's braking drag is left in place, so the bike
// rolls to a stop past the line; a loss changes nothing.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class BikeController;
class Rigidbody;
}  // namespace engine

namespace game {

class ChangeDrag : public engine::Component {
  ENGINE_COMPONENT(ChangeDrag)
 public:
  static constexpr float kAirDrag = 0.51f;

  void Start() override;
  void Update() override;

 private:
  engine::BikeController* bike_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
  bool reportedMissing_ = false;
};

}  // namespace game

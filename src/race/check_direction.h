#pragma once
// The wrong-way warning on the player's bike: compares the bike's heading with the direction
// of the last route waypoint it passed, and shows the warning (with its sound) while the two
// are more than 90 degrees apart.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "race/scene_refs.h"

namespace engine {
class GameObject;
}

namespace game {

class checkDirection : public engine::Component {
  ENGINE_COMPONENT(checkDirection)

 public:
  static constexpr int32_t kWrongWayAbove = 90;

  int32_t angle = 0;                          // whole degrees, last computed
  engine::GameObject* lastCheckPoint = nullptr;  // the last "AIPoint" waypoint entered
  engine::GameObject* wrongWayText = nullptr;    // scene data

  // Degrees (0..180) between two directions, in 32-bit arithmetic; 0 when either is zero.
  static float AngleBetween(const engine::Vector3& a, const engine::Vector3& b);
  // To the nearest whole degree, halves to the even neighbour (90.5 gives 90).
  static int32_t WholeDegrees(float degrees);

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;

 private:
  engine::Sequence WarnNextFrame();
  MissingReferences missing_;
};

}  // namespace game

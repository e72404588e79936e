#pragma once
// A zone at one side of a rival: once armed (5 s after it starts), the player's bike coming
// into it starts that rival's kick toward that side, unless it is already kicking that way.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class KickHandler;

enum class ColliderType { none = 0, leftDetector = 1, rightDetector = 2 };

class PlayerDetector : public engine::Component {
  ENGINE_COMPONENT(PlayerDetector)
 public:
  static constexpr float kArmingSeconds = 5.0f;

  ColliderType collide = ColliderType::none;
  KickHandler* kickHandler = nullptr;  // found in the parents when it starts
  bool onetime = false;                // armed

  void SetBool();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

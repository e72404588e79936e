#pragma once
// The kicking foot of a rider: while its rider is kicking, touching another bike's kick
// receiver knocks that bike's rider off. The player's kick stops the rival's bike and throws
// it sideways, away from the kicker, and that rival's controllers are switched back on 3 s
// after its last kick; a rival's kick asks the player's rider to fall and shoves the
// player's bike away. A foot whose rider is down kicks nobody.
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
class RiderAnimation;
}  // namespace engine

namespace game {

class AssignIk;
class KickHandler;

class Kicker : public engine::Component {
  ENGINE_COMPONENT(Kicker)
 public:
  static constexpr float kRecoverySeconds = 3.0f;

  std::string Tag = "KickReciever";
  float thurst = 1000;
  bool isPlayer = false;
  engine::GameObject* temp1 = nullptr;           // the last bike this foot kicked
  engine::RiderAnimation* riderAnimation = nullptr;  // the player's rider, found in the parents
  AssignIk* assignIk = nullptr;                  // a rival's rider, found in the parents

  void PlayerKick();
  void ResetToDefault();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  KickHandler* RidersKickHandler() const;
  engine::Vector3 PushDirection(const engine::GameObject& victim) const;
  void RivalKick(engine::GameObject& bike);
};

}  // namespace game

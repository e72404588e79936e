#pragma once
// A rider's kick: starts the left or right kick animation, frees that foot from its peg so
// the kick can swing it, and remembers the kick until the clip's end event (on the rider's IK
// component) clears it. The player's rider also plays its kick sound. A rider who is down
// does not kick: the kick controls and the rival's zones do nothing until it is seated again.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/vehicles/rider_kick_handler.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class KickHandler : public engine::Component, public engine::RiderKickHandler {
  ENGINE_COMPONENT(KickHandler)
 public:
  engine::Animator* anim = nullptr;        // carries the rider's IK component
  engine::Transform* rightFoot = nullptr;  // the pegs the feet go back to after a kick
  engine::Transform* leftFoot = nullptr;
  bool isPlayer = false;
  bool isRightKicked = false;
  bool isLeftKicked = false;

  void RightKick();
  void LeftKick();
  // Races again from the start: the active scene is loaded anew.
  void Restart();

  // The rider is down (ragdoll or resting) or going down this frame: it cannot kick.
  bool IsDown() const;

  void Start() override;

  // engine::RiderKickHandler: what the player's rider animation calls at a clip end.
  void EndLeftKick() override { isLeftKicked = false; }
  void EndRightKick() override { isRightKicked = false; }
  engine::Transform* LeftFootRest() const override { return leftFoot; }
  engine::Transform* RightFootRest() const override { return rightFoot; }

 private:
  void Kick(bool right);
};

}  // namespace game

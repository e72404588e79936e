/*
 * Starts kicks and keeps the flags that say which foot is kicking. Both kick calls go through one
 * routine that raises the flag, clears that foot's IK target and fires the animator trigger.
 * Kicker reads the flags when a foot's trigger touches a bike, so a contact counts only while one
 * is up. The pegs stored here are untouched by a kick, so they can still be handed back once the
 * IK target is null.
 */
#include "riders/kick_handler.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/vehicles/rider_animation.h"
#include "riders/assign_ik.h"
#include "riders/rider_ik.h"

namespace game {

using engine::Debug;

const engine::ClassInfo& KickHandler::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<KickHandler>("KickHandler")
          .Op("RightKick", &KickHandler::RightKick)
          .Op("LeftKick", &KickHandler::LeftKick)
          .Op("Restart", &KickHandler::Restart)
          .Field("anim", &KickHandler::anim)
          .Field("isPlayer", &KickHandler::isPlayer)
          .Field("isRightKicked", &KickHandler::isRightKicked)
          .Field("isLeftKicked", &KickHandler::isLeftKicked)
          .Property("rightFoot", [](const KickHandler& k) { return TransformPath(k.rightFoot); })
          .Property("leftFoot", [](const KickHandler& k) { return TransformPath(k.leftFoot); });
  return info;
}

void KickHandler::Start() {
  isRightKicked = false;
  isLeftKicked = false;
}

void KickHandler::RightKick() { Kick(true); }
void KickHandler::LeftKick() { Kick(false); }

// The player's state comes from RiderAnimation and a rival's from AssignIk, both looked up on the
// animator's object. With no animator or no such component the answer is false, so the rider
// counts as able to kick.
bool KickHandler::IsDown() const {
  if (!anim) return false;
  engine::GameObject& rider = anim->gameObject();
  if (isPlayer) {
    auto* ride = rider.GetComponent<engine::RiderAnimation>();
    return ride && ride->down();
  }
  auto* ik = rider.GetComponent<AssignIk>();
  return ik && ik->fallen();
}

void KickHandler::Kick(bool right) {
  // Tested before anything changes, so a refused kick raises no flag, plays no sound and leaves
  // the foot on its peg.
  if (IsDown()) return;
  (right ? isRightKicked : isLeftKicked) = true;
  if (isPlayer) {
    if (auto* sound = gameObject().GetComponent<engine::AudioSource>()) sound->Play();
  }
  if (!anim) {
    Debug::LogError("KickHandler on " + gameObject().name() + ": anim is not set");
    return;
  }
  // The kick clip moves the foot only once the IK lets go of it.
  engine::GameObject& rider = anim->gameObject();
  if (isPlayer) {
    if (auto* ik = rider.GetComponent<engine::RiderAnimation>()) (right ? ik->ikTargets.rightFoot : ik->ikTargets.leftFoot) = nullptr;
  } else if (auto* ik = rider.GetComponent<AssignIk>()) {
    (right ? ik->IKPoints.rightFoot : ik->IKPoints.leftFoot) = nullptr;
  }
  anim->SetTrigger(right ? "RightKick" : "LeftKick");
}

void KickHandler::Restart() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex); }

}  // namespace game

/*
 * Starts a rival's kick when an object tagged Player enters this trigger, with `collide` choosing
 * which side's kick the KickHandler is asked for. Start has to run first, as it finds the handler
 * and sets the timer that arms the zone.
 */
#include "riders/player_detector.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "riders/kick_handler.h"

namespace game {

const engine::ClassInfo& PlayerDetector::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<PlayerDetector>("PlayerDetector")
                                            .Op("SetBool", &PlayerDetector::SetBool)
                                            .Field("collide", &PlayerDetector::collide)
                                            .Field("kickHandler", &PlayerDetector::kickHandler)
                                            .Field("onetime", &PlayerDetector::onetime);
  return info;
}

void PlayerDetector::Start() {
  onetime = false;
  kickHandler = gameObject().GetComponentInParent<KickHandler>();
  if (!kickHandler) engine::Debug::LogError("PlayerDetector on " + gameObject().name() + ": no KickHandler above it");
  // The string is the name SetBool is registered under in StaticClass, so change the two together.
  Invoke("SetBool", kArmingSeconds);
}

void PlayerDetector::SetBool() { onetime = true; }

void PlayerDetector::OnTriggerEnter(engine::Collider& other) {
  // An entry before arming is dropped, not remembered: a bike already inside when the zone arms
  // must leave and come in again.
  if (other.gameObject().tag() != "Player" || !onetime || !kickHandler) return;
  switch (collide) {
    case ColliderType::rightDetector:
      if (!kickHandler->isRightKicked) kickHandler->RightKick();
      break;
    case ColliderType::leftDetector:
      if (!kickHandler->isLeftKicked) kickHandler->LeftKick();
      break;
    case ColliderType::none:
      break;
  }
}

}  // namespace game

/*
 * Picks the rigid body's drag each frame from whether the bike controller reports ground contact,
 * and stops doing so once the level is completed.
 */
#include "riders/change_drag.h"

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_controller.h"

namespace game {

const engine::ClassInfo& ChangeDrag::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<ChangeDrag>("ChangeDrag");
  return info;
}

void ChangeDrag::Start() {
  bike_ = gameObject().GetComponent<engine::BikeController>();
  body_ = gameObject().GetComponent<engine::Rigidbody>();
}

void ChangeDrag::Update() {
  if (!bike_ || !body_) {
    if (!reportedMissing_)
      engine::Debug::LogError("ChangeDrag on " + gameObject().name() + ": no bike controller or rigid body");
    reportedMissing_ = true;
    return;
  }
  // Leaving before the write is what lets a drag set elsewhere last; otherwise the next line would
  // replace it on every frame.
  if (GameManager::Instance().level_completed) return;
  body_->drag = bike_->grounded() ? 0.0f : kAirDrag;
}

}  // namespace game

#include "app/autoplay_recovery.h"

#include <cmath>

namespace app {

RecoveryAction StallRecovery::Watch(const RecoveryView& view) {
  sinceReset_ += view.dt;
  if (backOff_ > 0) {
    backOff_ -= view.dt;
    return backOff_ > 0 ? RecoveryAction::BackOff : RecoveryAction::Ride;
  }
  if (view.riderDown) {
    slowFor_ = 0;
    return RecoveryAction::Ride;
  }
  const bool slow = std::fabs(view.speed) < settings_.stallSpeed && view.allowedSpeed > settings_.stallSpeed;
  if (slow || view.tipped) slowFor_ += view.dt;
  else slowFor_ = 0;
  if (slowFor_ <= settings_.stallSeconds) return RecoveryAction::Ride;

  slowFor_ = 0;
  ++stalls_;
  const engine::Vector3 apart = view.position - stallAt_;
  const bool samePlace = stuckHere_ > 0 && apart.magnitude() < settings_.samePlace;
  stuckHere_ = samePlace ? stuckHere_ + 1 : 1;
  if (!samePlace) stallAt_ = view.position;
  turnSide_ = turnSide_ == 0 ? 0 : -turnSide_;
  // Every second stall at a place gets the reset button (a tipped bike at once).
  if ((view.tipped || stuckHere_ % 2 == 0) && sinceReset_ > settings_.resetCooldown) {
    sinceReset_ = 0;
    return RecoveryAction::Reset;
  }
  // Wedged here after a reset too: back out further before trying again.
  backOff_ = stuckHere_ > 2 ? settings_.longBackOffSeconds : settings_.backOffSeconds;
  return RecoveryAction::BackOff;
}

}  // namespace app

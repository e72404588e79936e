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
  const bool samePlace = attemptsHere_ > 0 && apart.magnitude() < settings_.samePlace;
  attemptsHere_ = samePlace ? attemptsHere_ + 1 : 1;
  stallAt_ = view.position;
  turnSide_ = turnSide_ == 0 ? 0 : -turnSide_;
  if ((view.tipped || attemptsHere_ > 1) && sinceReset_ > settings_.resetCooldown) {
    sinceReset_ = 0;
    attemptsHere_ = 0;
    return RecoveryAction::Reset;
  }
  backOff_ = settings_.backOffSeconds;
  return RecoveryAction::BackOff;
}

}  // namespace app

#pragma once
// Getting a stalled bike going again, as a player would. The bike is stalled when it has
// stayed below `stallSpeed` for `stallSeconds` while the road ahead allows more (pressed
// against a wall, turned round in a ditch, wedged against a rival), or when it lies tipped
// over. The first stall at a place backs it off: the brake reverses it for `backOffSeconds`
// with the steering the other way round, which swings the nose toward where it wants to go.
// A second stall at the same place, or a tipped bike, gets the reset button; after that the
// stalls there alternate a longer back-off and the reset. Each stall also
// flips the way it turns round when it faces away from its aim, so a bike that turned into
// a wall tries the other way next. A rider who is down is waiting out the fall: nothing is
// counted then.
#include "platform/core/math.h"

namespace app {

struct RecoverySettings {
  float stallSpeed = 30.0f / 3.6f;  // m/s
  float stallSeconds = 1.2f;
  float backOffSeconds = 1.4f;
  float longBackOffSeconds = 3.0f;  // once backing off and a reset have both failed there
  float samePlace = 15.0f;          // metres: a stall this near the last one is the same stall
  float resetCooldown = 1.6f;       // seconds the reset button needs between taps
};

struct RecoveryView {
  engine::Vector3 position;
  float speed = 0;          // m/s along the heading, negative backwards
  float allowedSpeed = 0;   // m/s the road ahead allows
  bool tipped = false;
  bool riderDown = false;
  float dt = 1.0f / 60;
};

enum class RecoveryAction { Ride, BackOff, Reset };

class StallRecovery {
 public:
  explicit StallRecovery(RecoverySettings settings = {}) : settings_(settings) {}

  // What to do after this look: ride on, reverse (for as long as backingOff() says), or tap
  // the reset button now.
  RecoveryAction Watch(const RecoveryView& view);
  bool backingOff() const { return backOff_ > 0; }
  // +1 or -1: the side it turns to when facing away from its aim (0: whichever is nearer).
  int turnSide() const { return turnSide_; }
  void SetTurnSide(int side) { turnSide_ = side; }
  int stalls() const { return stalls_; }
  const RecoverySettings& settings() const { return settings_; }

 private:
  RecoverySettings settings_;
  float slowFor_ = 0;
  float backOff_ = 0;
  float sinceReset_ = 1e9f;
  int turnSide_ = 0;
  int stalls_ = 0;
  int stuckHere_ = 0;  // stalls in a row at stallAt_
  engine::Vector3 stallAt_;
};

}  // namespace app

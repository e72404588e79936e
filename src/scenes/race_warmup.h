#pragma once
// What every race scene of the process shares, made while the start-up splash says "Loading"
// instead of in the first race's build: the track files, the road and terrain pieces of the
// track store, and the bike, rider and prop models. A frame each, so the splash keeps
// drawing in a window.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class RaceWarmup : public engine::Component {
  ENGINE_COMPONENT(RaceWarmup)

 public:
  void Update() override;
  bool done() const { return step_ >= kSteps; }

 private:
  static constexpr int kSteps = 3;
  int step_ = 0;
};

// All of it at once; anything already made is left as it is.
void WarmUpRaceAssets();

}  // namespace game

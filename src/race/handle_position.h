#pragma once
// A position checkpoint: counts the distinct bikes that pass it, and when the player passes,
// the count so far is the player's live position. The count is cleared once, when the first
// bike arrives on its second lap. `ResetPositionSystem` on the checkpoints' parent clears
// them all at once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace game {

class handlePosition : public engine::Component {
  ENGINE_COMPONENT(handlePosition)

 public:
  int32_t counter = 0;                      // distinct bikes counted in this pass
  bool reset = false;                       // already cleared once for the second lap
  bool doNothing = false;                   // counting suspended by a wrong-way arrival
  std::vector<std::string> vehiclesNames;   // the bikes counted so far

  void resetVariables();
  void showCarsName();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  MissingReferences missing_;
};

class ResetPositionSystem : public engine::Component {
  ENGINE_COMPONENT(ResetPositionSystem)

 public:
  // Clears every child checkpoint, first to last.
  void Reset();
};

}  // namespace game

#pragma once
// A course checkpoint ("P1", "P2", ... under "ForFinish" of the level's obstacles): passing
// one opens the next, and passing the last opens the player's finish line. Passed
// checkpoints stay closed, so on later laps the finish line stays open on its own.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace game {

class OnFinishPoint : public engine::Component {
  ENGINE_COMPONENT(OnFinishPoint)

 public:
  static constexpr int kIgnoreRaycastLayer = 2;

  int32_t i = 0;  // the number of the checkpoint to open next

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  MissingReferences missing_;
};

}  // namespace game

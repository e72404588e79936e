#pragma once
// A collectable ring of the ring course: each ring opens the next one ("Ring (k)" under the
// object "Level<levelConditions>"); the ring tagged "pointEnd" opens the player's finish line.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace engine {
class GameObject;
}

namespace game {

class rings_collect : public engine::Component {
  ENGINE_COMPONENT(rings_collect)

 public:
  engine::GameObject* tmpx = nullptr;  // the ring opened last

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  MissingReferences missing_;
};

}  // namespace game

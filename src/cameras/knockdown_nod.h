#pragma once
// The race camera's nod when the player goes down. The follow camera aims itself afresh every
// frame, so the nod lives on a pivot of its own that nothing else turns:
//  - `KnockdownNod`, on that pivot (an unparented object, level at rest), watches whether the
//    player's rider is down; each time the rider falls (kicked off or crashed) it levels the
//    pivot and gives it a fresh `CameraShake`, and once the nod is over eases it level again;
//  - `FollowNod`, on the camera after its follow component, turns the camera by the pivot's
//    rotation (in the camera's own frame) after the follow has aimed it.
#include <functional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class KnockdownNod : public engine::Component {
  ENGINE_COMPONENT(KnockdownNod)
 public:
  static constexpr float kHold = 0.1f;  // seconds the nod's end is held before it eases level

  std::function<bool()> down;  // is the player's rider off the bike now?
  int nods = 0;                // nods started so far

  void Update() override;
  void Nod();
  void Settle();

 private:
  bool wasDown_ = false;
};

class FollowNod : public engine::Component {
  ENGINE_COMPONENT(FollowNod)
 public:
  engine::GameObject* pivot = nullptr;

  void LateUpdate() override;

 private:
  // The camera's own aim (before the nod) and what this frame made of it: when nothing has
  // aimed the camera since, the nod is laid on the same aim again instead of on itself.
  engine::Quaternion aim_;
  engine::Quaternion composed_;
  bool composedOnce_ = false;
};

}  // namespace game

#pragma once
// Objects that move every frame: drifters that keep facing a target (and so circle it or
// close in on it), a tyre spinning with a car's speed, a runner that speeds up, and a body
// given one push when it starts.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace engine {
class Transform;
class VehicleController;
}  // namespace engine

namespace game {

// Steps along its own right axis, then faces `mainTarget`: it circles the target.
class Look_At : public engine::Component {
  ENGINE_COMPONENT(Look_At)
 public:
  engine::Transform* mainTarget = nullptr;
  float speed = 3;
  void Update() override;

 private:
  MissingReferences missing_;
};

// The same along its own left axis at `rightSpeed`.
class Look_AtEffect : public engine::Component {
  ENGINE_COMPONENT(Look_AtEffect)
 public:
  engine::Transform* mainTarget = nullptr;
  float rightSpeed = 0;
  void Update() override;

 private:
  MissingReferences missing_;
};

// The same along its own forward axis: it closes in on the target while facing it.
class Look_AtForward : public engine::Component {
  ENGINE_COMPONENT(Look_AtForward)
 public:
  engine::Transform* mainTarget = nullptr;
  float speed = 3;
  void Update() override;

 private:
  MissingReferences missing_;
};

// A tyre of the car "Model_Sedan", turning about its own x with the car's speed. The car is
// looked for each frame (a name lookup is one hash probe), so a car that comes or goes is seen.
class TyreRotate : public engine::Component {
  ENGINE_COMPONENT(TyreRotate)
 public:
  static constexpr float kDegreesPerSpeed = 30;
  void Update() override;
};

// Speeds up to 1 unit a frame over about a second, then runs on along the world's forward axis.
class Runner : public engine::Component {
  ENGINE_COMPONENT(Runner)
 public:
  float speed = 0.01f;
  float acceleration = 1;
  void Update() override;
};

// One push and twist along the world's forward axis when it starts, sized by that frame's time.
class AddingForce : public engine::Component {
  ENGINE_COMPONENT(AddingForce)
 public:
  static constexpr float kPush = 5000000;
  void Start() override;

 private:
  MissingReferences missing_;
};

}  // namespace game

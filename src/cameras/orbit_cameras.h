#pragma once
// Cameras circling a vehicle at 60 degrees a second about a slightly tilted axis through where
// the vehicle stood when they started (the centre does not follow it): `camerascript` one
// way, `camerascript3` the other. `camscr` keeps a camera looking at a bike.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

// The orbit both cameras share; `axis` sets the way round.
class OrbitCamera : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 60.0f;

  engine::GameObject* car = nullptr;
  engine::Vector3 point;  // the orbit's centre, taken when it starts

  void Start() override;
  void Update() override;

 protected:
  explicit OrbitCamera(const engine::Vector3& axis) : axis_(axis) {}

 private:
  engine::Vector3 axis_;
};

class camerascript : public OrbitCamera {
  ENGINE_COMPONENT(camerascript)
 public:
  camerascript() : OrbitCamera({-0.2f, 1, 0}) {}
};

class camerascript3 : public OrbitCamera {
  ENGINE_COMPONENT(camerascript3)
 public:
  camerascript3() : OrbitCamera({0.2f, -1, 0}) {}
};

class camscr : public engine::Component {
  ENGINE_COMPONENT(camscr)
 public:
  engine::GameObject* bike = nullptr;

  void Update() override;
};

}  // namespace game

#pragma once
// The race follow camera (motorbike physics package): behind and above the bike it follows,
// smoothed, looking at the rider; held keys or a held on-screen button turn it round to
// look back (`reverseView`). Its Throttle operation doubles as a throttle button: it sets
// the bike's throttle and makes the pause button unclickable while the throttle is full.
#include <functional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace engine {

class GameObject;

class BikeCamera : public Component {
  ENGINE_COMPONENT(BikeCamera)
 public:
  GameObject* target = nullptr;        // the bike
  GameObject* riderTarget = nullptr;   // looked at; the bike's rider mount when not set
  // Asked for a target when the camera starts without one (the game's current bike).
  std::function<GameObject*()> defaultTarget;
  GameObject* pauseButton = nullptr;   // a Button made unclickable while the throttle is full
  GameObject* lookBackButton = nullptr;  // a TouchButton; held: look back
  KeyCode lookBackKey = KeyCode::B;

  float distance = 6.5f;     // metres behind
  float height = 2.4f;       // metres above
  float lookHeight = 1.1f;   // above the looked-at point
  float sharpness = 7.0f;    // 1/s: how quickly it catches up
  bool reverseView = false;  // looking back now

  // Throttle button: the target bike's throttle, and the pause button's clickable flag.
  void Throttle(float value);
  // Puts the camera at its place at once (after a reset or a scene load).
  void Snap();

  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 Desired(Vector3& lookAt) const;
  bool placed_ = false;
};

}  // namespace engine

#pragma once
// The menus' moving parts: a panel sliding in from a screen edge, a fan or wheel spinning
// while its vehicle moves, a scrolling background, a sideways drifter, an object dragged by
// the pointer, a one-off rotation step and an idle timing loop.
#include <functional>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "race/scene_refs.h"

namespace engine {
class Material;
class RectTransform;
class Rigidbody;
}  // namespace engine

namespace game {

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

// Starts a screen away on each enable and closes `smooth` (eased) of the gap every frame.
class UISlideIn : public engine::Component {
  ENGINE_COMPONENT(UISlideIn)
 public:
  SlideType slideType = SlideType::FromBottom;
  float smooth = 0.1f;
  engine::RectTransform* rectObject = nullptr;
  engine::Vector2 anchoredPosition;
  engine::Vector2 startingPosition;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Turns about one of its own axes at `speed` degrees a second, only while the rigid body
// above it (if any) moves faster than 1 unit a second.
class FanRotate : public engine::Component {
  ENGINE_COMPONENT(FanRotate)
 public:
  Axis RotateAxis = Axis::X;
  int speed = 40;
  void Start() override;
  void Update() override;

 private:
  engine::Rigidbody* body_ = nullptr;
};

// Scrolls its material's texture sideways, one turn every 1/speed seconds.
class bgScrollling : public engine::Component {
  ENGINE_COMPONENT(bgScrollling)
 public:
  float speed = 0;
  engine::Vector2 savedOffset;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Material* material_ = nullptr;
  MissingReferences missing_;
};

// Drifts in its own space by speed × direction units a second.
class ScrollScript : public engine::Component {
  ENGINE_COMPONENT(ScrollScript)
 public:
  engine::Vector2 speed{3, 0};
  engine::Vector2 direction{-1, 0};
  void Update() override;
};

// Follows the pointer while it is held on the object, on the plane z 0.
class Drag : public engine::Component {
  ENGINE_COMPONENT(Drag)
 public:
  engine::Vector3 screenPoint;
  engine::Vector3 offset;
  std::function<void()> ActionDownEvent;
  std::function<void()> ActionMoveEvent;
  std::function<void()> ActionUpEvent;

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  bool PointerInWorld(engine::Vector3& out);
  MissingReferences missing_;
};

// Half a second after it is asked, turns its object to `angle` about one axis, then removes
// itself; `isSlideEffectDone` is false from the ask until the turn has ended.
class SlideEffect : public engine::Component {
  ENGINE_COMPONENT(SlideEffect)
 public:
  static bool isSlideEffectDone;
  float angle = 0;
  float time = 0;
  float speed = 0;
  std::string axis = "y";
  bool slideOnStart = false;  // scenes that want the step at once, with the fields above

  void Start() override;
  engine::Coroutine StartSlide(float angle, float time, float speed, const std::string& axis);
  void rotateDone();

 private:
  engine::Sequence Slide();
};

// A loop of two random waits of up to a second, restarting itself; it changes nothing else.
class BlinkEffect : public engine::Component {
  ENGINE_COMPONENT(BlinkEffect)
 public:
  float time = 0;
  void Start() override;

 private:
  engine::Sequence Loop();
};

}  // namespace game

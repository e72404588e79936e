#pragma once
// The race intro: three intro cameras (this object's children 0, 1, 2) take turns in step
// with the countdown "321", each switch covered by a quick fade; at the end the last
// countdown step shows, the rivals are started and the intro cameras switch off.
//   1.5 s: camera and step 0 -> 1    3.0 s: 1 -> 2    4.5 s: step 2 -> 3, intro off
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class StartCam : public engine::Component {
  ENGINE_COMPONENT(StartCam)
 public:
  int i = 0;  // the intro camera shown

  static constexpr float kStepSeconds = 1.5f;

  void ChangeCam();
  void FalseThis();

  void Start() override;

 private:
  // Child `index` of `parent`, or null (logged: the intro stops there).
  engine::GameObject* Step(engine::GameObject* parent, int index, const char* what);
  engine::GameObject* Countdown();
  void Fade();
};

}  // namespace game

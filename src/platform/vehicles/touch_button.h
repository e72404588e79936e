#pragma once
// An on-screen button of the vehicle control package: `pressed` while a pointer holds it
// down. Put it on a user-interface element that takes pointer input.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {

class TouchButton : public Component {
  ENGINE_COMPONENT(TouchButton)
 public:
  bool pressed() const { return pointers_ > 0; }
  // Seconds it has been held (0 when up).
  float heldFor() const { return heldFor_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;
  void Update() override;

 private:
  int pointers_ = 0;   // several fingers may hold it at once
  float heldFor_ = 0;
};

}  // namespace engine

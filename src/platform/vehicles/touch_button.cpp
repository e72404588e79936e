/*
 * Counts the pointers holding the button and sums the time held in unscaled seconds, so it keeps
 * growing while game time is slowed or stopped.
 */
#include "platform/vehicles/touch_button.h"

#include "platform/core/time.h"

namespace engine {

const ClassInfo& TouchButton::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<TouchButton>("TouchButton").Property("pressed", [](const TouchButton& b) {
        return std::string(b.pressed() ? "true" : "false");
      });
  return info;
}

void TouchButton::OnPointerDown(const PointerEventData&) { ++pointers_; }

void TouchButton::OnPointerUp(const PointerEventData&) {
  // OnDisable may have zeroed the count under a finger; that finger's later release must not push
  // it below zero.
  if (pointers_ > 0) --pointers_;
  if (pointers_ == 0) heldFor_ = 0;
}

// Hidden with the controls: a finger still on it no longer counts.
void TouchButton::OnDisable() {
  pointers_ = 0;
  heldFor_ = 0;
}

void TouchButton::Update() {
  if (pointers_ > 0) heldFor_ += Time::unscaledDeltaTime;
}

}  // namespace engine

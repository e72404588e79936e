/*
 * Overrides the pointer callbacks to bump public counters that a test can read directly; nothing
 * here resets them, so they add up over the component's life.
 */
#pragma once
// A component that counts the pointer events its object receives (on-screen button fixtures).
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_event_data.h"

namespace engine::testing {

class PointerRecorder : public Component {
  ENGINE_COMPONENT(PointerRecorder)
 public:
  int downs = 0, ups = 0, clicks = 0;
  int lastPointer = 0;
  // With two pointers down and one lifted, 2 > 1 still reads as pressed.
  bool pressing() const { return downs > ups; }
  void OnPointerDown(const PointerEventData& e) override {
    ++downs;
    lastPointer = e.pointerId;
  }
  void OnPointerUp(const PointerEventData&) override { ++ups; }
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

inline const ClassInfo& PointerRecorder::StaticClass() {
  // Built on the first call and shared by later ones.
  static const ClassInfo info = ClassInfo::Of<PointerRecorder>("PointerRecorder");
  return info;
}

}  // namespace engine::testing

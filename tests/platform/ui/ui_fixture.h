/*
 * Gives a UI test a World to build its scene in and a string log to read back. PointerRecorder
 * components append the pointer events and bound operations they receive to that log. Tap injects
 * a touch and runs a frame so that the events arrive, and TakeLog hands the entries over and
 * empties the log for the next step.
 */
#pragma once
// Small interface scenes for the UI tests, and a component that writes down the pointer
// events it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"

namespace engine::testing {

// The static inside an inline function is one object for the whole program, so recorders and tests
// in different source files share this log.
inline std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

class PointerRecorder : public Component {
  ENGINE_COMPONENT(PointerRecorder)
 public:
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void Clicked() { EventLog().push_back(gameObject().name() + ":op"); }
  void Value(float v) { EventLog().push_back(gameObject().name() + ":value " + FormatFloat(v)); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    std::string line = gameObject().name();
    line.append(":").append(what);
    // A press by pointer 0 on an object named A is logged as "A:down#0"; a negative id leaves the
    // suffix off.
    if (e.pointerId >= 0) line.append("#").append(std::to_string(e.pointerId));
    EventLog().push_back(line);
  }
};

inline const ClassInfo& PointerRecorder::StaticClass() {
  static const ClassInfo info =
      std::move(ClassInfo::Of<PointerRecorder>("PointerRecorder").Op("Clicked", &PointerRecorder::Clicked).Op("Value", &PointerRecorder::Value));
  return info;
}

class UITest : public ::testing::Test {
 protected:
  // The log outlives each test, so without this the entries of one test would show up in the next.
  void SetUp() override { EventLog().clear(); }

  // A full-screen canvas with its origin in the screen centre.
  Transform& Canvas(const char* name = "Canvas", int order = 0) { return ui::CreateCanvas(name, order).transform(); }
  // An image with a recorder, centred at screen pixel (x, y).
  GameObject& Box(const char* name, Transform& parent, float x, float y, float w = 100, float h = 100) {
    // Half of a 1280 by 720 screen is taken off to count from the centre: pixel (740, 360) becomes
    // (100, 0). At another screen size x and y would no longer be screen pixels.
    Image& img = ui::CreateImage(name, parent, {x - 640, y - 360}, {w, h});
    img.gameObject().AddComponent<PointerRecorder>();
    return img.gameObject();
  }
  void Tap(int id, const Vector2& p) {
    InputSystem::Instance().InjectTouchDown(id, p);
    InputSystem::Instance().InjectTouchUp(id, p);
    world.Frame();
  }
  std::vector<std::string> TakeLog() {
    auto out = EventLog();
    EventLog().clear();
    return out;
  }

  World world;
};

}  // namespace engine::testing

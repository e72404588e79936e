/*
 * Injects key, mouse and touch events into the input system and checks what scripts see of them
 * frame by frame. An injected event waits until the next frame's input phase, so each test
 * injects, runs a frame and then reads. Down and up states last one frame, while held states last
 * until the release. Small components record what the same frames look like from inside a script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

// Reads the back key the way menu code does, every frame.
class BackKeyReader : public Component {
  ENGINE_COMPONENT(BackKeyReader)
 public:
  // The key queries return bool and are summed as 0 or 1, so each counter is a number of frames.
  int downs = 0, ups = 0, heldFrames = 0;
  void Update() override {
    downs += Input::GetKeyDown(KeyCode::Escape);
    ups += Input::GetKeyUp(KeyCode::Escape);
    heldFrames += Input::GetKey(KeyCode::Escape);
  }
};
const ClassInfo& BackKeyReader::StaticClass() {
  // A function-local static is built once, on the first call, so every caller gets a reference to
  // the same object.
  static const ClassInfo info = std::move(ClassInfo::Of<BackKeyReader>("BackKeyReader"));
  return info;
}

class MouseLog : public Component {
  ENGINE_COMPONENT(MouseLog)
 public:
  // One list for all three callbacks, so that their order can be compared as well as their number.
  std::vector<std::string> calls;
  void OnMouseDown() override { calls.push_back("down"); }
  void OnMouseDrag() override { calls.push_back("drag"); }
  void OnMouseUp() override { calls.push_back("up"); }
};
const ClassInfo& MouseLog::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<MouseLog>("MouseLog"));
  return info;
}

InputSystem& In() { return InputSystem::Instance(); }

}  // namespace

TEST(Keys, BackKeyDownHeldAndUpAcrossFrames) {
  World w;
  BackKeyReader* r = nullptr;
  w.BuildScene("menu", [&](Scene&) { r = &GameObject::Create("Menu").AddComponent<BackKeyReader>(); });
  w.Frame();
  In().InjectKeyDown(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // not before the next input phase
  w.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  In().InjectKeyDown(KeyCode::Escape);  // key repeat while held is no new press
  w.RunFrames(3);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  In().InjectKeyUp(KeyCode::Escape);
  w.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  w.Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(r->downs, 1);
  EXPECT_EQ(r->ups, 1);
  // The frame of the press plus the three after it; the release frame no longer counts as held.
  EXPECT_EQ(r->heldFrames, 4);

  // Pressed and released between two frames: down and up both show in that one frame.
  In().InjectKeyDown(KeyCode::Escape);
  In().InjectKeyUp(KeyCode::Escape);
  w.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(r->downs, 2);
}

TEST(Keys, ReleaseAllLetsGoOfEverything) {
  World w;
  In().InjectKeyDown(KeyCode::A);
  In().InjectTouchDown(0, {10, 10});
  w.Frame();
  In().InjectReleaseAll();
  w.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::anyKey());
  ASSERT_EQ(Input::touchCount(), 1);
  // A key let go this way shows an ordinary release, but a touch is cancelled and not ended, so a
  // script can tell it from a lifted finger. It stays listed for that one frame.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  w.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Keys, NamesAsScriptsWriteThem) {
  struct Case {
    const char* name;
    std::optional<KeyCode> code;
  };
  for (Case c : {Case{"escape", KeyCode::Escape}, Case{"ESC", KeyCode::Escape}, Case{"Back", KeyCode::Escape},
                 Case{"a", KeyCode::A}, Case{"Z", KeyCode::Z}, Case{"7", KeyCode::Alpha7}, Case{"f12", KeyCode::F12},
                 Case{"up", KeyCode::UpArrow}, Case{"enter", KeyCode::Return}, Case{"f13", std::nullopt},
                 Case{"", std::nullopt}, Case{"escapee", std::nullopt}}) {
    EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
    if (c.code) {
      // Several names share a code, so the round trip compares codes and not spellings: "back"
      // need not come back as "back". The guard avoids reading an empty optional.
      EXPECT_EQ(KeyCodeFromName(KeyCodeName(*c.code)), c.code) << c.name;
    }
  }
}

TEST(Touches, PhasesAndTheFirstFingerActsAsTheMouse) {
  World w;
  In().InjectTouchDown(3, {100, 50});
  In().InjectTouchDown(7, {900, 60});
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches are indexed in the order they went down, and the finger id is a separate number.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));

  In().InjectTouchMove(7, {950, 80});
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // The move from (900,60) to (950,80), measured since the previous frame.
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(50, 20));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));  // the second finger is not the mouse

  In().InjectTouchUp(3, {110, 50});
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  // The remaining finger moves up to index 0 but does not take over as the mouse, which stays
  // released until a new press.
  EXPECT_FALSE(Input::GetMouseButton(0));

  // Cleared so that the message found below must come from the out-of-range call, which returns a
  // default touch.
  LogSink::Instance().Clear();
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_TRUE(LogSink::Instance().Contains("GetTouch"));
}

TEST(MouseOnObjects, DownDragUpFollowThePrimaryPointer) {
  World w;
  MouseLog* log = nullptr;
  GameObject* target = nullptr;
  w.BuildScene("garage", [&](Scene&) {
    target = &GameObject::Create("Bike");
    log = &target->AddComponent<MouseLog>();
  });
  // Nothing is picked without a picker.
  In().InjectMouseButtonDown(0, {10, 10});
  In().InjectMouseButtonUp(0, {10, 10});
  w.Frame();
  EXPECT_TRUE(log->calls.empty());

  // Anything left of x = 500 hits the target. The object is chosen at the press and kept until the
  // release.
  In().SetObjectPicker([&](const Vector2& p) { return p.x < 500 ? target : nullptr; });
  In().InjectMouseButtonDown(0, {100, 100});
  w.Frame();
  EXPECT_EQ(In().mouseTarget(), target);
  In().InjectMouseMove({700, 100});  // dragged off the object: still its drag
  w.RunFrames(2);
  In().InjectMouseButtonUp(0, {700, 100});
  w.Frame();
  // The press frame gives only "down", the two held frames one "drag" each, and the release frame
  // only "up".
  EXPECT_EQ(log->calls, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_EQ(In().mouseTarget(), nullptr);

  // Pressed on nothing: no calls. The right button is not the primary pointer.
  log->calls.clear();
  In().InjectMouseButtonDown(0, {800, 100});
  In().InjectMouseButtonDown(1, {100, 100});
  w.Frame();
  // Released over the target, yet no "up" follows, because the press chose nothing.
  In().InjectMouseButtonUp(0, {100, 100});
  w.Frame();
  EXPECT_TRUE(log->calls.empty());

  // An object hidden while held hears nothing more.
  In().InjectTouchDown(0, {100, 100});
  w.Frame();
  target->SetActive(false);
  In().InjectTouchUp(0, {100, 100});
  w.Frame();
  EXPECT_EQ(log->calls, (std::vector<std::string>{"down"}));

  // Scripts press an object directly.
  log->calls.clear();
  // The target was hidden above and must be active again to receive calls.
  target->SetActive(true);
  ASSERT_TRUE(In().PressObject(*target));
  // Only one object can be held at a time, so a second press is refused, as is a release with
  // nothing held.
  EXPECT_FALSE(In().PressObject(*target));
  w.Frame();
  EXPECT_TRUE(In().ReleaseObject());
  EXPECT_FALSE(In().ReleaseObject());
  // No frame runs after the release, so ReleaseObject itself delivers the "up".
  EXPECT_EQ(log->calls, (std::vector<std::string>{"down", "drag", "up"}));
}

TEST(Cursor, VisibilityIsPerWorld) {
  {
    World w;
    EXPECT_TRUE(Cursor::visible());
    Cursor::SetVisible(false);
    EXPECT_FALSE(Cursor::visible());
  }
  // The first world is gone by now, and the hidden cursor must not outlive it.
  World fresh;
  EXPECT_TRUE(Cursor::visible());
}

// Game controllers through SDL's virtual joystick: every mapped control of a pad presses the
// on-screen button (or the back key) its keyboard key would, shared keys go up only when the
// last source lets go, and a pad pulled out mid-press lets go of what it held.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"
#include "platform/window/key_buttons.h"
#include "platform/window/sdl_input.h"
#include "pointer_recorder.h"

namespace engine::testing {
namespace {

// A pad with every button and axis a game controller has, plugged in now.
int AttachPad(const char* name) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  // SDL reads this field to know which layout of the struct the caller was built with, so it has
  // to be set after the clearing above.
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  // The result is a device index, negative on failure. It is not the instance ID that SDL uses for
  // an opened joystick.
  return SDL_JoystickAttachVirtualEx(&desc);
}

// A virtual pad stands in for hardware: a test changes its state, SDL turns that into events, the
// translator passes them to the engine's input, and a frame lets the recorders on the buttons see
// the outcome. Each recorder is filed under its button's name, so tests can also check that the
// other buttons stayed untouched.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<World>();
    InputSystem::Instance();
    EventSystem::Instance();
    world_->GetService<KeyButtonBridge>();
    world_->BuildScene("fixture", [this](Scene&) {
      ScreenSize::Set(640, 360);
      Canvas& canvas = ui::CreateCanvas("Canvas");
      RectTransform& group = ui::CreatePanel("ControllerButtons", canvas.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
      auto button = [&](const char* name, Transform& parent, Vector2 at) {
        Button& b = ui::CreateButton(name, parent, "", at, {60, 60});
        buttons_[name] = &b.gameObject().AddComponent<PointerRecorder>();
      };
      button("Gas", group.transform(), {250, -120});
      button("Brake", group.transform(), {170, -120});
      button("Left", group.transform(), {-250, -120});
      button("Right", group.transform(), {-170, -120});
      button("KickLeft1", canvas.transform(), {-250, 0});
      button("KickRight1", canvas.transform(), {250, 0});
      button("PAUSEBUTTON", canvas.transform(), {280, 140});
      button("resetbtn", canvas.transform(), {200, 140});
    });
    // The subsystem has to be running before a virtual device can be attached. A failed ASSERT
    // here ends SetUp, and the test body is then skipped.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // This pad is attached before Open, so Open has to find a device that is already there; a pad
    // arriving later is covered by the last test.
    device_ = AttachPad("test pad");
    ASSERT_GE(device_, 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(translator_.gamepads().Open(error)) << error;
    ASSERT_EQ(translator_.gamepads().padCount(), 1u);
    // The lookup finds only joysticks that have been opened, so it must follow Open. It goes
    // through the instance ID because a device index can shift as pads come and go.
    joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(joystick_, nullptr);
    // Rest position: triggers fully out, as a real pad reports them.
    Move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  }
  void TearDown() override {
    SDL_JoystickDetachVirtual(device_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  // SDL delivers the pad's changes as events; the window loop hands them on, then a frame runs.
  void Deliver() {
    // Values set on the virtual device become events at an update, so this comes before the queue
    // is drained.
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) translator_.Translate(e, geometry_);
    // Exactly one frame runs per delivery, so a key's down or up edge can be read straight after
    // the call that caused it.
    world_->Frame();
  }
  // `along` is -1..1 for a stick, 0..1 for a trigger (whose raw axis spans the whole range).
  void Move(SDL_GameControllerAxis axis, float along) {
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger at 0 is raw -32768, at 0.25 about -16384 and at 1 it is 32767, while a stick at 0
    // is raw 0 and at -1 it is -32767. Sending raw 0 to a trigger would therefore mean half
    // pulled.
    float raw = trigger ? -32768.0f + along * 65535.0f : along * 32767.0f;
    // The clamp keeps the cast within Sint16 even if a caller passes a value outside the stated
    // range.
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::clamp(raw, -32768.0f, 32767.0f)));
    Deliver();
  }
  void SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    Deliver();
  }
  // The lookup uses at(), so a misspelt name throws instead of quietly adding an empty entry.
  bool Pressing(const char* name) { return buttons_.at(name)->pressing(); }

  std::unique_ptr<World> world_;
  SdlInputTranslator translator_;
  WindowGeometry geometry_{640, 360, 640, 360};
  std::map<std::string, PointerRecorder*> buttons_;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, EveryMappedButtonPressesItsOnScreenButton) {
  struct Case {
    SDL_GameControllerButton button;
    const char* pressed;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "Gas"},         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Brake"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "KickLeft1"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "KickRight1"},
      {SDL_CONTROLLER_BUTTON_START, "PAUSEBUTTON"},    {SDL_CONTROLLER_BUTTON_Y, "resetbtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    SetButton(c.button, true);
    // The whole map is walked, so a control that presses a second button as well fails here too.
    for (const auto& [name, recorder] : buttons_) EXPECT_EQ(recorder->pressing(), name == c.pressed) << name;
    SetButton(c.button, false);
    EXPECT_FALSE(Pressing(c.pressed));
    // A count of 1 holds without resetting between cases because each button appears once in the
    // table.
    EXPECT_EQ(buttons_.at(c.pressed)->clicks, 1);
  }
}

TEST_F(GamepadTest, TriggersAndStickDriveWithHysteresis) {
  struct Case {
    SDL_GameControllerAxis axis;
    float direction;
    const char* pressed;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, "Gas"},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, "Brake"},
      {SDL_CONTROLLER_AXIS_LEFTX, -1, "Left"},
      {SDL_CONTROLLER_AXIS_LEFTX, 1, "Right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    // The three positions bound the thresholds: a press must begin above 0.25 and no later than
    // 0.6, and a release must come below 0.35. The direction gives the sign, so Left is tried at
    // -0.25, -0.6 and -0.35.
    Move(c.axis, c.direction * 0.25f);  // a light touch is not a press
    EXPECT_FALSE(Pressing(c.pressed));
    Move(c.axis, c.direction * 0.6f);
    EXPECT_TRUE(Pressing(c.pressed));
    Move(c.axis, c.direction * 0.35f);  // between the thresholds: still held
    EXPECT_TRUE(Pressing(c.pressed));
    Move(c.axis, 0);
    EXPECT_FALSE(Pressing(c.pressed));
    // Four moves of the axis must add up to a single press; wavering between the levels may not
    // produce another.
    for (const auto& [name, recorder] : buttons_) EXPECT_EQ(recorder->downs, name == c.pressed ? 1 : 0) << name;
    // Counters are cleared because the check above covers all buttons in every case; Left's press
    // would otherwise still show during Right's.
    for (auto& entry : buttons_) entry.second->downs = entry.second->ups = 0;
  }
}

TEST_F(GamepadTest, BIsTheBackKeyAndAConfirms) {
  SetButton(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  SetButton(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  SetButton(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "A presses the focused menu button";
}

TEST_F(GamepadTest, SteeringHeldByStickAndDpadGoesUpWithTheLastOfThem) {
  Move(SDL_CONTROLLER_AXIS_LEFTX, -1);
  SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  // The second source joins a press that is already going on, so no further down event may reach
  // the button.
  EXPECT_EQ(buttons_.at("Left")->downs, 1);
  // Centring the stick gives up only the stick's hold; the d-pad still keeps the button down.
  Move(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_TRUE(Pressing("Left"));
  SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_FALSE(Pressing("Left"));
}

TEST_F(GamepadTest, PadPulledOutLetsGoAndAPadPluggedInLaterIsOpened) {
  Move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  ASSERT_TRUE(Pressing("Gas"));
  // No trigger release is sent first, so the removal itself has to end the press.
  SDL_JoystickDetachVirtual(device_);
  Deliver();
  EXPECT_FALSE(Pressing("Gas"));
  EXPECT_EQ(translator_.gamepads().padCount(), 0u);

  // Storing the new index also makes TearDown detach this pad rather than the first.
  device_ = AttachPad("second pad");
  ASSERT_GE(device_, 0);
  Deliver();
  EXPECT_EQ(translator_.gamepads().padCount(), 1u);
  // The earlier pointer belonged to the pad that was removed. The new one can be fetched only
  // after Deliver, which lets the translator open the pad.
  joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
  SetButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_TRUE(Pressing("Gas"));
}

}  // namespace
}  // namespace engine::testing

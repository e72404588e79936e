// Window input without a window: SDL events as the window delivers them, turned into the
// game's keys, pointers and touches; the keyboard layout pressing on-screen buttons; focus as
// the application's pause; and the platform overlay's claim on input.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"
#include "platform/window/key_buttons.h"
#include "platform/window/platform_overlay.h"
#include "platform/window/sdl_input.h"
#include "pointer_recorder.h"

namespace engine::testing {
namespace {

// Hand-built SDL events go straight to the translator, without passing through SDL's queue, and
// recorders on the scene's objects show what came of them. Translating an event and running a
// frame are separate steps, so several keys can change within one frame, and button presses are
// read only after a frame has run. Application pause and the overlay's answers take effect during
// translation and are checked without one. The later tests put an ad or a consent form over the
// same buttons to see who receives the input.
class PauseRecorder : public Component {
  ENGINE_COMPONENT(PauseRecorder)
 public:
  // Each call is kept in order, so a repeated pause shows up as well as a missing one.
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};
// The function-local static is built on the first call, and later calls return the same object.
const ClassInfo& PauseRecorder::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<PauseRecorder>("PauseRecorder");
  return info;
}

// A 640 x 360 screen with the four driving buttons in a "ControllerButtons" group, as the
// race scene lays them out, and a pause button.
class WindowInputTest : public ::testing::Test {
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
      auto button = [&](const char* name, Vector2 at) {
        Button& b = ui::CreateButton(name, group.transform(), "", at, {80, 80});
        // The recorder sits on the button's own object, so it sees the pointer events that the
        // button gets.
        return &b.gameObject().AddComponent<PointerRecorder>();
      };
      // Positions count from the screen's centre with y upwards: {250, -120} is pixel (320 + 250,
      // 180 - 120) = (570, 60). At 80 wide, Gas spans x 530 to 610 and Brake 430 to 510, so a
      // press at one centre cannot touch the other.
      gas_ = button("Gas", {250, -120});
      brake_ = button("Brake", {150, -120});
      left_ = button("Left", {-250, -120});
      right_ = button("Right", {-150, -120});
      pause_ = button("PAUSEBUTTON", {280, 140});
      paused_ = &GameObject::Create("Listener").AddComponent<PauseRecorder>();
    });
  }
  void Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    translator_.Translate(e, geometry_);
  }
  // Coordinates are in window units from the top left, as SDL reports a mouse, not in the pixels
  // the buttons are laid out in.
  void Mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    translator_.Translate(e, geometry_);
  }
  // Here x and y are fractions of the window from 0 to 1, with y counted from the top.
  void Finger(SDL_FingerID id, float x, float y, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    translator_.Translate(e, geometry_);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    translator_.Translate(e, geometry_);
  }

  std::unique_ptr<World> world_;
  SdlInputTranslator translator_;
  // A high-density window: 320 x 180 window units over 640 x 360 pixels.
  WindowGeometry geometry_{320, 180, 640, 360};
  PointerRecorder *gas_ = nullptr, *brake_ = nullptr, *left_ = nullptr, *right_ = nullptr, *pause_ = nullptr;
  PauseRecorder* paused_ = nullptr;
};

TEST_F(WindowInputTest, ArrowKeysHoldGasAndSteerTogetherWithAPointerEach) {
  Key(SDLK_UP, true);
  Key(SDLK_LEFT, true);
  world_->Frame();
  EXPECT_TRUE(gas_->pressing());
  EXPECT_TRUE(left_->pressing());
  // Each key needs a pointer of its own, or letting go of Left would also end the press on Gas.
  EXPECT_NE(gas_->lastPointer, left_->lastPointer);
  EXPECT_FALSE(brake_->pressing());
  Key(SDLK_LEFT, false);
  world_->Frame();
  EXPECT_TRUE(gas_->pressing());
  EXPECT_FALSE(left_->pressing());
  EXPECT_EQ(left_->clicks, 1);  // released over the button: a click, as for a finger
  Key(SDLK_UP, false);
  world_->Frame();
  EXPECT_FALSE(gas_->pressing());
}

TEST_F(WindowInputTest, LetterKeysShareTheArrowButtonsAndPressThemOnce) {
  Key(SDLK_w, true);
  Key(SDLK_UP, true);
  Key(SDLK_s, true);
  Key(SDLK_d, true);
  Key(SDLK_p, true);
  world_->Frame();
  // W and Up are both down before the frame runs, yet the button may see just one press.
  EXPECT_EQ(gas_->downs, 1);
  EXPECT_TRUE(brake_->pressing());
  EXPECT_TRUE(right_->pressing());
  EXPECT_TRUE(pause_->pressing());
}

TEST_F(WindowInputTest, HiddenButtonIsNotPressedAndHidingCancelsAKeysPress) {
  gas_->gameObject().SetActive(false);
  Key(SDLK_UP, true);
  world_->Frame();
  EXPECT_EQ(gas_->downs, 0);
  // A button hidden while its key is held loses the press, like a finger's.
  Key(SDLK_DOWN, true);
  world_->Frame();
  ASSERT_TRUE(brake_->pressing());
  brake_->gameObject().SetActive(false);
  world_->Frame();
  // Null means that the bridge holds no button for this key any more, although the key itself was
  // never released.
  EXPECT_EQ(world_->GetService<KeyButtonBridge>().Pressing(KeyCode::DownArrow), nullptr);
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyNotAButton) {
  Key(SDLK_ESCAPE, true);
  world_->Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // The down edge lasts one frame: in the second frame GetKeyDown is false while GetKey stays
  // true.
  world_->Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

// With two pixels to a window unit and y flipped, (285, 150) becomes x = 285 * 2 = 570 and y =
// (180 - 150) * 2 = 60.
TEST_F(WindowInputTest, MouseIsOnePointerInDrawablePixelsFromTheBottom) {
  // The gas button's centre is at pixel (570, 60): window units (285, 150) on this window.
  Mouse(285, 150, true);
  world_->Frame();
  EXPECT_TRUE(gas_->pressing());
  EXPECT_EQ(gas_->lastPointer, kMouseLeftPointer);
  Mouse(285, 150, false);
  world_->Frame();
  EXPECT_EQ(gas_->clicks, 1);
}

TEST_F(WindowInputTest, TwoFingersHoldTwoButtons) {
  // Pixel 60 from the bottom is 1 - 60/360, about 0.83 from the top. The finger ids are arbitrary
  // and far apart on purpose.
  Finger(77, 570.0f / 640, 1 - 60.0f / 360, SDL_FINGERDOWN);   // gas
  Finger(91, 70.0f / 640, 1 - 60.0f / 360, SDL_FINGERDOWN);    // left
  world_->Frame();
  EXPECT_TRUE(gas_->pressing());
  EXPECT_TRUE(left_->pressing());
  // Pointers are numbered from 0 in the order the fingers landed, whatever ids SDL gave them.
  EXPECT_EQ(gas_->lastPointer, 0);
  EXPECT_EQ(left_->lastPointer, 1);
  Finger(77, 570.0f / 640, 1 - 60.0f / 360, SDL_FINGERUP);
  world_->Frame();
  EXPECT_FALSE(gas_->pressing());
  EXPECT_TRUE(left_->pressing());
}

TEST_F(WindowInputTest, FocusLossPausesOnceAndReleasesWhatWasHeld) {
  Key(SDLK_UP, true);
  world_->Frame();
  ASSERT_TRUE(gas_->pressing());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Minimising a window can report both events, and so can restoring it; each pair must count as
  // one change.
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(world_->applicationPaused());
  // No key-up event was sent, so the release seen after this frame comes from the loss of focus
  // alone.
  world_->Frame();
  EXPECT_FALSE(gas_->pressing());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(world_->applicationPaused());
  EXPECT_EQ(paused_->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowInputTest, FullScreenAdTakesPointersAndTheBackKey) {
  std::vector<AdOutcome> outcomes;
  FullScreenAdPresenter::Instance().Present({"primary", "interstitial", "unit", 0, 5}, ViewerAction::Player,
                                            [&](AdOutcome o) { outcomes.push_back(o); });
  world_->Frame();
  Mouse(285, 150, true);  // on the gas button, under the ad
  Mouse(285, 150, false);
  world_->Frame();
  EXPECT_EQ(gas_->downs, 0);
  // A press outside the ad's own controls is swallowed, but it does not close the ad.
  EXPECT_TRUE(outcomes.empty());
  Key(SDLK_ESCAPE, true);
  // The outcome arrives while the key event is being translated, so no frame is needed before this
  // check.
  EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::ClosedEarly});
  // This frame would show the key to the game if the ad had let it through.
  world_->Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // the ad had it, not the game
}

TEST_F(WindowInputTest, KeysPressNothingUnderAFullScreenAd) {
  Key(SDLK_UP, true);
  world_->Frame();
  ASSERT_TRUE(gas_->pressing());
  FullScreenAdPresenter::Instance().Present({"primary", "interstitial", "unit", 0, 5}, ViewerAction::Player, nullptr);
  Key(SDLK_LEFT, true);
  world_->Frame();
  // Gas was pressed before the ad opened, so the ad must end presses in progress as well as block
  // new ones.
  EXPECT_FALSE(gas_->pressing());
  EXPECT_EQ(left_->downs, 0);
  FullScreenAdPresenter::Instance().Close();
  world_->Frame();
  EXPECT_EQ(left_->downs, 0);  // a key held since before does not press by itself
}

TEST_F(WindowInputTest, AdCloseButtonClosesTheAd) {
  std::vector<AdOutcome> outcomes;
  FullScreenAdPresenter::Instance().Present({"secondary", "rewarded", "Rewarded_Android", 0, 10}, ViewerAction::Player,
                                            [&](AdOutcome o) { outcomes.push_back(o); });
  world_->Frame();
  // The width stays 0 if no box carries the close action, and the assertion below then stops the
  // test before it clicks on nothing.
  Rect close{};
  for (const OverlayBox& b : PlatformOverlay::Build(640, 360))
    if (b.action == OverlayBox::Action::CloseAd) close = b.rect;
  ASSERT_GT(close.width, 0);
  EXPECT_GT(close.x, 320);  // top right
  EXPECT_GT(close.y, 180);
  Vector2 c = close.center();
  // This turns the overlay's pixels back into window units from the top: a centre at (600, 330)
  // would be clicked at (300, 15). The cast drops fractions, which moves the click by less than
  // two pixels.
  Mouse(static_cast<int>(c.x / 2), static_cast<int>((360 - c.y) / 2), true);
  // The ad closes on the press, so the matching release arrives when it is already gone and must
  // not count as a press on the game.
  EXPECT_EQ(outcomes, std::vector<AdOutcome>{AdOutcome::ClosedEarly});
  Mouse(static_cast<int>(c.x / 2), static_cast<int>((360 - c.y) / 2), false);
  world_->Frame();
  EXPECT_EQ(pause_->downs, 0);  // the pause button under the close box got nothing
}

TEST_F(WindowInputTest, ConsentFormButtonsAnswerIt) {
  // Both answers are tried on a form of their own; the Modal check at the end of a pass shows that
  // the first is gone before the second begins.
  for (bool give : {true, false}) {
    std::vector<bool> answers;
    PrimaryAdNetwork::Instance().BeginConsentForm([&](bool consent) { answers.push_back(consent); });
    ASSERT_TRUE(PlatformOverlay::Modal());
    Rect button{};
    for (const OverlayBox& b : PlatformOverlay::Build(640, 360))
      if (b.action == (give ? OverlayBox::Action::ConsentGiven : OverlayBox::Action::ConsentRefused)) button = b.rect;
    ASSERT_GT(button.width, 0);
    // True means the overlay has consumed the key, which keeps it from the game even though the
    // form stays open.
    EXPECT_TRUE(PlatformOverlay::BackKey());  // the form waits for an answer
    EXPECT_TRUE(answers.empty());
    // The overlay is called directly here and takes pixels in the same space as its boxes, so the
    // centre needs no conversion.
    EXPECT_TRUE(PlatformOverlay::PointerDown(button.center(), 640, 360));
    EXPECT_EQ(answers, std::vector<bool>{give});
    EXPECT_FALSE(PlatformOverlay::Modal());
  }
}

}  // namespace
}  // namespace engine::testing

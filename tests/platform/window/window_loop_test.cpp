// The game in a real window: SDL's own events reach the on-screen buttons, focus is the
// application's pause, a closed window ends the loop, and frames are drawn into the window.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui_factory.h"
#include "platform/window/gl.h"
#include "pointer_recorder.h"
#include "window_fixture.h"

namespace engine::testing {
namespace {

// Puts a scene with two control buttons into the real window and checks what comes back: the
// pointer recorders show which input arrived, and pixels read back show what was drawn.
// BuildButtons has to come first, because it creates the world and the runner through Start and
// fills the two recorder pointers. Pushed events wait in SDL's queue until the runner steps, so
// the expectations come after a Step. The recorders belong to scene objects, so the pointers are
// good only while the fixture's world lives.
class WindowLoopTest : public WindowTest {
 protected:
  void BuildButtons() {
    Start([this](Scene&) {
      GameObject& cam = GameObject::Create("Camera");
      cam.SetTag("MainCamera");
      Camera& c = cam.AddComponent<Camera>();
      c.clearFlags = CameraClearFlags::SolidColor;
      c.backgroundColor = Color::black();
      Canvas& canvas = ui::CreateCanvas("Canvas");
      RectTransform& group = ui::CreatePanel("ControllerButtons", canvas.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
      Button& gas = ui::CreateButton("Gas", group.transform(), "", {200, -100}, {100, 100});
      gas.gameObject().GetComponent<Image>()->color = Color::red();
      gas_ = &gas.gameObject().AddComponent<PointerRecorder>();
      left_ = &ui::CreateButton("Left", group.transform(), "", {-200, -100}, {100, 100})
                   .gameObject()
                   .AddComponent<PointerRecorder>();
    });
  }
  Vector2 CentreOf(PointerRecorder* r) { return r->gameObject().GetComponent<RectTransform>()->screenCenter(); }
  PointerRecorder* gas_ = nullptr;
  PointerRecorder* left_ = nullptr;
};

TEST_F(WindowLoopTest, PushedKeysPressGasAndSteerTogether) {
  BuildButtons();
  PushKey(SDLK_UP, true);
  PushKey(SDLK_LEFT, true);
  // Both presses wait in the queue here, so a single step has to handle more than one event.
  ASSERT_TRUE(runner_->Step());
  EXPECT_TRUE(gas_->pressing());
  EXPECT_TRUE(left_->pressing());
  PushKey(SDLK_UP, false);
  ASSERT_TRUE(runner_->Step());
  EXPECT_FALSE(gas_->pressing());
  EXPECT_TRUE(left_->pressing());
}

TEST_F(WindowLoopTest, PushedMouseClickPressesTheButtonUnderIt) {
  BuildButtons();
  runner_->Step();  // lays the canvas out for this window
  PushMouse(CentreOf(gas_), true);
  runner_->Step();
  EXPECT_TRUE(gas_->pressing());
  PushMouse(CentreOf(gas_), false);
  runner_->Step();
  EXPECT_EQ(gas_->clicks, 1);
  EXPECT_EQ(left_->downs, 0);
}

TEST_F(WindowLoopTest, FocusLossHoldsTheGameUntilItComesBack) {
  BuildButtons();
  runner_->Step();
  // Read after one normal step, so the two unfocused steps are compared with a game that was
  // already running.
  int64_t frames = Time::frameCount;
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  runner_->Step();
  runner_->Step();
  EXPECT_TRUE(world_->applicationPaused());
  EXPECT_EQ(Time::frameCount, frames);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  runner_->Step();
  EXPECT_FALSE(world_->applicationPaused());
  EXPECT_GT(Time::frameCount, frames);
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheLoop) {
  BuildButtons();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(runner_->Step());
  // The quit event was consumed by the step before, so this shows that the ended state lasts.
  EXPECT_FALSE(runner_->Step());
}

TEST_F(WindowLoopTest, FrameIsDrawnIntoTheWindowAtItsSize) {
  BuildButtons();
  runner_->Step();
  WindowGeometry g = window()->geometry();
  EXPECT_EQ(ScreenSize::width(), g.drawableWidth);
  EXPECT_EQ(ScreenSize::height(), g.drawableHeight);
  // Drawn once more outside Step, so the pixels are read before a buffer swap, after which the
  // back buffer's contents are undefined.
  runner_->renderer().Render(0, g.drawableWidth, g.drawableHeight);
  Vector2 c = CentreOf(gas_);
  uint8_t px[4] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // OpenGL counts rows from the bottom, as screen positions do, so the flip that ToWindow makes
  // for mouse events is not needed.
  glReadPixels(static_cast<int>(c.x), static_cast<int>(c.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_GT(px[0], 200);
  EXPECT_LT(px[1], 40);
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_LT(px[0] + px[1] + px[2], 30);
}

}  // namespace
}  // namespace engine::testing

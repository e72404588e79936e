#pragma once
// Tests with a real SDL window (run under Xvfb by CTest): one window for the whole program,
// events pushed through SDL's own queue, frames run by the window runner.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/window/game_window.h"
#include "platform/window/window_runner.h"

namespace engine::testing {

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (window()) return;
    std::string why = GameWindow::NoDisplayReason();
    if (why.empty()) {
      WindowOptions o;
      o.width = 640;
      o.height = 360;
      o.title = "bikerace test";
      window() = GameWindow::Open(o, why).release();
    }
    if (!window()) reason() = why;
  }
  void SetUp() override {
    if (!window()) GTEST_SKIP() << "no window: " << reason();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    runner_.reset();
    world_.reset();
  }
  // A World on the simulated clock driven by the window runner.
  void Start(const std::function<void(Scene&)>& build) {
    world_ = std::make_unique<World>();
    runner_ = std::make_unique<WindowRunner>(*world_, *window());
    std::string error;
    ASSERT_TRUE(runner_->Init(false, error)) << error;
    world_->BuildScene("fixture", build);
  }
  // Window units of a screen pixel (origin bottom-left), for mouse events.
  static SDL_Point ToWindow(const Vector2& screen) {
    WindowGeometry g = window()->geometry();
    float sx = static_cast<float>(g.windowWidth) / static_cast<float>(g.drawableWidth);
    float sy = static_cast<float>(g.windowHeight) / static_cast<float>(g.drawableHeight);
    return {static_cast<int>(screen.x * sx), static_cast<int>((static_cast<float>(g.drawableHeight) - screen.y) * sy)};
  }
  static void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window()->sdl());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
  static void PushMouse(const Vector2& screen, bool down) {
    SDL_Point p = ToWindow(screen);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window()->sdl());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
  }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window()->sdl());
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  // Kept for the whole process: closing the last window unloads the GL driver, whose
  // allocations would then look like leaks to the sanitizer.
  static GameWindow*& window() {
    static GameWindow* w = nullptr;
    return w;
  }
  static std::string& reason() {
    static std::string r;
    return r;
  }

  std::unique_ptr<World> world_;
  std::unique_ptr<WindowRunner> runner_;
};

}  // namespace engine::testing

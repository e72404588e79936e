#pragma once
// The game's desktop window: SDL2 with an OpenGL 3.3 core context, vsync when the driver
// allows it, resizable, high-DPI aware.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/window/sdl_input.h"

namespace engine {

struct WindowOptions {
  std::string title = "Bike Race";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool hidden = false;  // tests
};

class GameWindow {
 public:
  // Why the game cannot open a window here (no X or Wayland display, or only SDL's headless
  // drivers), or an empty text when it can try.
  static std::string NoDisplayReason();
  // Null, with the reason in `error`, when the window or its GL context cannot be made.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow();

  SDL_Window* sdl() const { return window_; }
  WindowGeometry geometry() const;
  void Swap();
  bool vsync() const { return vsync_; }
  // Frames per second the display refreshes at (60 when SDL cannot tell).
  int refreshRate() const;

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace engine

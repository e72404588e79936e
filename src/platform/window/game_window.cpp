/*
 * Opens an SDL window with an OpenGL 3.3 core context and answers questions about its size and
 * refresh rate. NoDisplayReason looks only at environment variables, so it can be asked before SDL
 * starts, whereas Open checks the driver SDL really chose. Open returns the window with its
 * context current on the calling thread, or null with the reason in `error`.
 */
#include "platform/window/game_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/window/gl.h"

namespace engine {

std::string GameWindow::NoDisplayReason() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) {
    // An explicit choice is honoured, except the drivers that show nothing to a player.
    if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
      return std::string("SDL_VIDEODRIVER is '") + driver + "', which shows no window";
    // A named driver settles the matter, so the display variables below are not consulted; the
    // empty string means no objection was found.
    return "";
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return "";
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  // Touches come as touches; the mouse is the mouse. Neither stands in for the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // A hidden window may use these drivers, since nobody needs to see it.
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) && !options.hidden) {
    error = std::string("SDL found no display (video driver '") + driver + "')";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  // Returning here destroys `w`, whose destructor takes down the window already made.
  if (!w->context_) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // vsync_ records what the driver accepted, not what was asked for.
  if (options.vsync) w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  return w;
}

GameWindow::~GameWindow() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowGeometry GameWindow::geometry() const {
  WindowGeometry g;
  SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
  // On a high-density display the drawable can be larger than the window, such as 2560x1440 pixels
  // for a 1280x720 window. The window's size stands in when no usable drawable size is reported.
  SDL_GL_GetDrawableSize(window_, &g.drawableWidth, &g.drawableHeight);
  if (g.drawableWidth < 1 || g.drawableHeight < 1) {
    g.drawableWidth = std::max(0, g.windowWidth);
    g.drawableHeight = std::max(0, g.windowHeight);
  }
  return g;
}

void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

int GameWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  // SDL gives a rate of 0 when it is unspecified, so that case also falls through to 60.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

}  // namespace engine

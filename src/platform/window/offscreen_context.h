#pragma once
// A GL 3.3 core context with no window, for screenshots and drawing tests. Tried in order:
// EGL on Mesa's surfaceless platform (no display needed at all), EGL with a small pbuffer on
// the default display, then a hidden SDL window (an X server such as Xvfb). Drawing always
// goes to a framebuffer object of the caller's size, never to the context's own surface.
#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
 public:
  // Null, with every attempt and why it failed in `error`, when no context can be made.
  static std::unique_ptr<OffscreenContext> Create(std::string& error);
  virtual ~OffscreenContext() = default;
  virtual bool MakeCurrent() = 0;
  // Which way the context was made ("EGL surfaceless", "EGL pbuffer", "hidden SDL window").
  virtual const char* kind() const = 0;
};

}  // namespace engine

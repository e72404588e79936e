/*
 * Makes a windowless OpenGL 3.3 core context by trying three routes in turn and returning the
 * first whose Init succeeds. Each route's Init creates its objects step by step, makes the context
 * current and checks its version; on failure it simply returns, and the destructor frees whatever
 * had been made so far. A context handed back by Create is therefore already current on the
 * calling thread.
 */
#include "platform/window/offscreen_context.h"

#include <SDL.h>
#include <epoxy/egl.h>

#include "platform/window/gl.h"

namespace engine {

namespace {

const EGLint kContextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};

// Reading the EGL error also resets it, so this must run straight after the failing call, before
// another EGL call on the thread.
std::string EglErrorText(const char* step) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
  return buf;
}

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  // Padding both strings with spaces makes the search match whole names, so an extension whose
  // name merely begins with the wanted one does not count.
  std::string all = std::string(" ") + list + " ";
  return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Core profile contexts of 3.3 or later are all this drawer needs.
bool VersionAtLeast33() {
  // Needs a current context. A context older than 3.0 does not know these queries and leaves the
  // zeros in place, which then fail the test.
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major > 3 || (major == 3 && minor >= 3);
}

class EglContext : public OffscreenContext {
 public:
  ~EglContext() override {
    // No display means Init stopped before EGL was initialised, so there is nothing to release.
    if (display_ == EGL_NO_DISPLAY) return;
    // A context that is still current is only marked for deletion, so it is unbound before being
    // destroyed.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    // The display stays initialised: Mesa keeps its driver loaded for the process anyway.
  }
  bool MakeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }
  const char* kind() const override { return surface_ == EGL_NO_SURFACE ? "EGL surfaceless" : "EGL pbuffer"; }

  // surfaceless: Mesa's platform with no surface at all; else the default display with a pbuffer.
  bool Init(bool surfaceless, std::string& error) {
    // Asking with no display returns the client extensions, or null where EGL cannot list them;
    // HasExtension takes null as not found.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (surfaceless) {
      if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform";
        return false;
      }
      display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    } else {
      display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    }
    if (display_ == EGL_NO_DISPLAY) {
      error = EglErrorText("eglGetDisplay");
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      error = EglErrorText("eglInitialize");
      // Forgetting the display keeps the destructor from making EGL calls on one that was never
      // initialised.
      display_ = EGL_NO_DISPLAY;
      return false;
    }
    // EGL starts out bound to OpenGL ES, so desktop GL has to be chosen before eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
      error = EglErrorText("eglBindAPI(OpenGL)");
      return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display_, configAttribs, &config, 1, &count);
    // The surfaceless route can go on without a config, as it never creates a surface, provided
    // the display allows contexts made without one. The pbuffer route needs a real config for its
    // surface and gives up here.
    if (count < 1) {
      if (!surfaceless || !HasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
        error = "no EGL config for OpenGL";
        return false;
      }
      config = EGL_NO_CONFIG_KHR;
    }
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, kContextAttribs);
    if (context_ == EGL_NO_CONTEXT) {
      error = EglErrorText("eglCreateContext(OpenGL 3.3 core)");
      return false;
    }
    if (!surfaceless) {
      // The size is nominal: the surface exists only so that the context can be made current.
      const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
      surface_ = eglCreatePbufferSurface(display_, config, pbufferAttribs);
      if (surface_ == EGL_NO_SURFACE) {
        error = EglErrorText("eglCreatePbufferSurface");
        return false;
      }
    }
    if (!MakeCurrent()) {
      error = EglErrorText("eglMakeCurrent");
      return false;
    }
    if (!VersionAtLeast33()) {
      error = "the EGL context is older than OpenGL 3.3";
      return false;
    }
    return true;
  }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

class HiddenSdlContext : public OffscreenContext {
 public:
  // Teardown runs in reverse order of creation, and each step is guarded because Init can stop
  // after any of them.
  ~HiddenSdlContext() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
  const char* kind() const override { return "hidden SDL window"; }

  bool Init(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    // Set only after success, so the destructor balances exactly the one SDL_InitSubSystem call
    // that took effect.
    initialised_ = true;
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("bikerace offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error = std::string("SDL window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("SDL GL context: ") + SDL_GetError();
      return false;
    }
    if (!VersionAtLeast33()) {
      error = "the SDL context is older than OpenGL 3.3";
      return false;
    }
    return true;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool initialised_ = false;
};

}  // namespace

// Each attempt lives in its own block, so a failed one is torn down before the next begins. The
// reasons are gathered in error as it goes, and after a late success it still holds the earlier
// failures: judge by the returned pointer, not by an empty string.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  error.clear();
  std::string why;
  {
    auto c = std::make_unique<EglContext>();
    if (c->Init(true, why)) return c;
    error += "EGL surfaceless: " + why + "; ";
  }
  {
    auto c = std::make_unique<EglContext>();
    if (c->Init(false, why)) return c;
    error += "EGL pbuffer: " + why + "; ";
  }
  {
    auto c = std::make_unique<HiddenSdlContext>();
    if (c->Init(why)) return c;
    error += "hidden SDL window: " + why;
  }
  return nullptr;
}

}  // namespace engine

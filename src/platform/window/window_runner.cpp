#include "platform/window/window_runner.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/application.h"
#include "platform/input/input_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/window/focus_navigator.h"
#include "platform/window/key_buttons.h"
#include "platform/window/sdl_audio.h"

namespace engine {

WindowRunner::WindowRunner(World& world, GameWindow& window) : world_(world), window_(window) {}

WindowRunner::~WindowRunner() {
  // The drawer's GL objects go while the window's context is still there.
  renderer_.reset();
  if (audioOpen_)
    if (auto* audio = world_.FindService<AudioSystem>()) audio->SetBackend(nullptr);
}

bool WindowRunner::Init(bool withAudio, std::string& error) {
  renderer_ = std::make_unique<FrameRenderer>();
  if (!renderer_->Init(error)) return false;
  Debug::Log("Window: " + gl::DescribeContext() + (window_.vsync() ? ", vsync" : ", no vsync"));
  // The keyboard layout presses buttons after the input phase has taken this frame's keys.
  InputSystem::Instance();
  EventSystem::Instance();
  if (!world_.FindService<KeyButtonBridge>()) world_.GetService<KeyButtonBridge>();
  if (!world_.FindService<FocusNavigator>()) world_.GetService<FocusNavigator>();
  if (withAudio) {
    std::string why;
    if (auto out = SdlAudioOutput::Open(why)) {
      Debug::Log(std::string("Sound: SDL audio output through ") + (out->driver() ? out->driver() : "?"));
      AudioSystem::Instance().SetBackend(std::move(out));
      audioOpen_ = true;
    } else {
      Debug::LogWarning("Sound: " + why + "; the game plays silent");
    }
  }
  std::string padError;
  if (!input_.gamepads().Open(padError)) Debug::LogWarning(padError + "; play with the keyboard, mouse or touch");
  WindowGeometry g = window_.geometry();
  ScreenSize::Set(g.drawableWidth, g.drawableHeight);
  lastFrameTicks_ = SDL_GetTicks64();
  return true;
}

bool WindowRunner::Step() {
  if (quit_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (input_.Translate(e, window_.geometry()) == SdlInputTranslator::Outcome::Quit) quit_ = true;
  }
  if (quit_ || Application::quitRequested()) return false;
  if (input_.paused()) {
    lastStepCounter_ = 0;  // time in the background is no frame
    // In the background: nothing runs until the window comes back.
    if (SDL_WaitEventTimeout(&e, 100) && input_.Translate(e, window_.geometry()) == SdlInputTranslator::Outcome::Quit)
      quit_ = true;
    return !quit_;
  }
  WindowGeometry g = window_.geometry();
  bool visible = g.drawableWidth > 0 && g.drawableHeight > 0;  // a window shrunk to nothing draws nothing
  if (visible && (ScreenSize::width() != g.drawableWidth || ScreenSize::height() != g.drawableHeight))
    ScreenSize::Set(g.drawableWidth, g.drawableHeight);
  // Frame to frame, waits for the display included: the rate the player sees.
  uint64_t now = SDL_GetPerformanceCounter();
  if (lastStepCounter_ != 0)
    frameTimes_.Add(static_cast<double>(now - lastStepCounter_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastStepCounter_ = now;
  world_.Frame();
  if (showFrameRate_ && frameTimes_.count() > 0) {
    char line[64];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", frameTimes_.recentFps(), frameTimes_.recentMilliseconds());
    renderer_->SetCornerText(line);
  }
  if (visible) {
    renderer_->Render(0, g.drawableWidth, g.drawableHeight);
    window_.Swap();
  }
  if (!window_.vsync()) {
    // No vsync from the driver: keep to the display's rate by waiting out the rest of the frame.
    uint64_t period = 1000u / static_cast<uint64_t>(std::max(1, window_.refreshRate()));
    uint64_t spent = SDL_GetTicks64() - lastFrameTicks_;
    if (spent < period) SDL_Delay(static_cast<Uint32>(period - spent));
  }
  lastFrameTicks_ = SDL_GetTicks64();
  return !(quit_ || Application::quitRequested());
}

long WindowRunner::Run() {
  long frames = 0;
  while (Step()) ++frames;
  return frames;
}

}  // namespace engine

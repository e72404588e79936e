/*
 * Sends each SDL event to the input system, the platform overlay or the gamepads, and reports
 * quits, resizes and pause changes to the caller as an Outcome. Pointer positions become drawable
 * pixels before anything else sees them. PointerDown decides once whether a press belongs to the
 * overlay or the game, and the stored answer steers the finger's moves and the release of finger
 * or button. Events without a case of their own go to the gamepads, whose keys come back through
 * PressKey just as keyboard keys do.
 */
#include "platform/window/sdl_input.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/window/platform_overlay.h"
#include "platform/window/sdl_keys.h"

namespace engine {

namespace {
// Gives -1 for other buttons, which Translate then ignores.
int MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

Vector2 SdlInputTranslator::ToScreen(int x, int y, const WindowGeometry& g) {
  // A window size of 0 is taken as 1, so the scale never divides by zero.
  float sx = static_cast<float>(g.drawableWidth) / static_cast<float>(std::max(1, g.windowWidth));
  float sy = static_cast<float>(g.drawableHeight) / static_cast<float>(std::max(1, g.windowHeight));
  // The half aims at the middle of the window pixel, and y is flipped. With an 800x600 window
  // drawn at 1600x1200, the top-left point (0, 0) becomes (1, 1199).
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(g.drawableHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

void SdlInputTranslator::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // The key-up events of keys held now may never arrive once focus is gone, so everything is
    // released here. The pads must forget as well, or Set would take their next press for one
    // already held.
    InputSystem::Instance().InjectReleaseAll();
    gamepads_.Forget();
  }
  World::current().SetApplicationPaused(paused);
}

// Only a press of the back key is offered to the overlay; its release goes on to the input system
// either way.
void SdlInputTranslator::PressKey(KeyCode key, bool down) {
  // While an ad or the consent form is up, the back key is theirs.
  if (key == KeyCode::Escape && down && PlatformOverlay::BackKey()) return;
  InputSystem& in = InputSystem::Instance();
  if (down) in.InjectKeyDown(key);
  else in.InjectKeyUp(key);
}

// Gives -1 for an unknown finger unless `create` is set, so moves and releases without a known
// press are dropped.
int SdlInputTranslator::FingerId(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest free number, as phones number the fingers on the glass.
  auto used = [this](int n) {
    for (const auto& entry : fingers_)
      if (entry.second == n) return true;
    return false;
  };
  // With fingers 0 and 1 down, lifting 0 and touching again gives 0 once more, while finger 1
  // keeps its number.
  int n = 0;
  while (used(n)) ++n;
  fingers_[id] = n;
  return n;
}

void SdlInputTranslator::PointerDown(bool isTouch, int id, const Vector2& p, const WindowGeometry& g) {
  // Asked only at the press and remembered by id, so the rest of the gesture goes to the same side
  // even if the overlay closes meanwhile.
  bool overlay = PlatformOverlay::PointerDown(p, g.drawableWidth, g.drawableHeight);
  (isTouch ? touchToOverlay_ : mouseToOverlay_)[id] = overlay;
  if (overlay) return;
  InputSystem& in = InputSystem::Instance();
  if (isTouch) in.InjectTouchDown(id, p);
  else in.InjectMouseButtonDown(id, p);
}

void SdlInputTranslator::PointerUp(bool isTouch, int id, const Vector2& p) {
  auto& routes = isTouch ? touchToOverlay_ : mouseToOverlay_;
  auto it = routes.find(id);
  // A release with no recorded press counts as the game's.
  bool overlay = it != routes.end() && it->second;
  if (it != routes.end()) routes.erase(it);
  if (overlay) return;
  InputSystem& in = InputSystem::Instance();
  if (isTouch) in.InjectTouchUp(id, p);
  else in.InjectMouseButtonUp(id, p);
}

SdlInputTranslator::Outcome SdlInputTranslator::Translate(const SDL_Event& e, const WindowGeometry& g) {
  InputSystem& in = InputSystem::Instance();
  switch (e.type) {
    case SDL_QUIT: return Outcome::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      return Outcome::Paused;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      return Outcome::Resumed;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return Outcome::Resized;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Minimizing can bring both events; only the first is reported as Paused, so the caller
          // sees one change.
          if (paused_) return Outcome::None;
          SetPaused(true);
          return Outcome::Paused;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (!paused_) return Outcome::None;
          SetPaused(false);
          return Outcome::Resumed;
        case SDL_WINDOWEVENT_CLOSE: return Outcome::Quit;
        default: return Outcome::None;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Key repeats of a held key are dropped, so the game sees one press for each hold.
      if (e.key.repeat) return Outcome::None;
      auto key = KeyCodeFromSdl(e.key.keysym.sym);
      if (!key) return Outcome::None;
      PressKey(*key, e.type == SDL_KEYDOWN);
      return Outcome::None;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Outcome::None;
      in.InjectMouseMove(ToScreen(e.motion.x, e.motion.y, g));
      return Outcome::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return Outcome::None;  // the touch itself comes as a finger
      int button = MouseButton(e.button.button);
      if (button < 0) return Outcome::None;
      Vector2 p = ToScreen(e.button.x, e.button.y, g);
      if (e.type == SDL_MOUSEBUTTONDOWN) PointerDown(false, button, p, g);
      else PointerUp(false, button, p);
      return Outcome::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window measured from the top left: y = 0.25 on a
      // 1200 pixel high drawable becomes 900.
      Vector2 p{e.tfinger.x * static_cast<float>(g.drawableWidth), (1.0f - e.tfinger.y) * static_cast<float>(g.drawableHeight)};
      int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return Outcome::None;
      if (e.type == SDL_FINGERDOWN) {
        PointerDown(true, id, p, g);
      } else if (e.type == SDL_FINGERMOTION) {
        auto route = touchToOverlay_.find(id);
        if (route == touchToOverlay_.end() || !route->second) in.InjectTouchMove(id, p);
      } else {
        PointerUp(true, id, p);
        // The number is freed only after the release has gone out under it.
        fingers_.erase(e.tfinger.fingerId);
      }
      return Outcome::None;
    }
    default:
      gamepads_.Translate(e, [this](KeyCode key, bool down) { PressKey(key, down); });
      return Outcome::None;
  }
}

}  // namespace engine

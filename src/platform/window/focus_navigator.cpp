/*
 * Keeps one button focused and turns key presses into focus moves and pointer events. Each OnInput
 * first drops a focus that has become unusable, then ends a finished press, and only then reads
 * new keys, so Move and Press start from a usable button or from none. Move scores the buttons it
 * finds in the active scene, and Press sends a pointer down whose matching up comes from a later
 * OnInput, with pressing_ linking the two.
 */
#include "platform/window/focus_navigator.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/window/key_buttons.h"
#include "platform/window/platform_overlay.h"

namespace engine {

namespace {
std::vector<Button*> ButtonsOnScreen() {
  std::vector<Button*> out;
  for (GameObject* root : World::current().activeScene().rootObjects())
    for (Button* b : root->GetComponentsInChildren<Button>(false)) out.push_back(b);
  return out;
}
}  // namespace

bool FocusNavigator::Usable(const Button& b) const {
  return b.isActiveAndEnabled() && b.IsInteractable() &&
         b.gameObject().GetComponent<RectTransform>() && EventSystem::TakesInput(b.gameObject());
}

void FocusNavigator::Focus(Button* button) {
  if (focused_ == button) return;
  if (focused_) focused_->SetFocused(false);
  focused_ = button;
  if (focused_) focused_->SetFocused(true);
}

void FocusNavigator::Move(float dx, float dy) {
  std::vector<Button*> buttons = ButtonsOnScreen();
  if (!focused_) {
    // The first press picks the button nearest the top of the screen's middle, where a menu's
    // main choice sits.
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    Vector2 top{static_cast<float>(ScreenSize::width()) * 0.5f, static_cast<float>(ScreenSize::height())};
    for (Button* b : buttons) {
      if (!Usable(*b)) continue;
      Vector2 c = b->gameObject().GetComponent<RectTransform>()->screenCenter();
      // The lowest score wins, and height counts half as much as sideways distance. On a 1280x720
      // screen the top is (640, 720): a button at (640, 360) scores 180 and one at (400, 700)
      // scores 250, so the central one is picked.
      float score = std::fabs(c.x - top.x) + 0.5f * (top.y - c.y);
      if (score < bestScore) bestScore = score, best = b;
    }
    Focus(best);
    return;
  }
  Vector2 from = focused_->gameObject().GetComponent<RectTransform>()->screenCenter();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == focused_ || !Usable(*b)) continue;
    Vector2 c = b->gameObject().GetComponent<RectTransform>()->screenCenter();
    // With a unit step along one axis, this is the distance in the key's direction, negative for a
    // button behind, and `across` is the offset to the side.
    float along = (c.x - from.x) * dx + (c.y - from.y) * dy;
    if (along <= 1.0f) continue;  // not that way
    float across = std::fabs((c.x - from.x) * dy - (c.y - from.y) * dx);
    // For example, a button 100 ahead in line scores 100, while one 60 ahead and 30 aside scores
    // 120 and loses.
    float score = along + 2.0f * across;  // straight ahead wins over a nearer one off to the side
    if (score < bestScore) bestScore = score, best = b;
  }
  if (best) Focus(best);
}

void FocusNavigator::Press() {
  if (!focused_) return;
  Vector2 at = focused_->gameObject().GetComponent<RectTransform>()->screenCenter();
  EventSystem::Instance().PointerDown(kPointer, at);
  pressing_ = true;
}

void FocusNavigator::OnInput() {
  auto* input = World::current().FindService<InputSystem>();
  if (!input) return;
  if (focused_ && !Usable(*focused_)) Focus(nullptr);
  // Both keys must be up before the press ends. This runs ahead of the overlay check, so a press
  // begun before an overlay opened still gets its release.
  if (pressing_ && !input->GetKey(KeyCode::Return) && !input->GetKey(KeyCode::Space)) {
    pressing_ = false;
    const PointerEventData* p = EventSystem::Instance().pointer(kPointer);
    // The release uses the pointer's own position, since the focus may have been cleared or moved
    // since the press.
    EventSystem::Instance().PointerUp(kPointer, p ? p->position : Vector2{});
  }
  if (PlatformOverlay::Modal()) return;  // an ad or the consent form has the screen
  auto* keys = World::current().FindService<KeyButtonBridge>();
  auto free = [&](KeyCode k) { return input->GetKeyDown(k) && !(keys && keys->Pressing(k)); };
  if (free(KeyCode::LeftArrow)) Move(-1, 0);
  if (free(KeyCode::RightArrow)) Move(1, 0);
  if (free(KeyCode::UpArrow)) Move(0, 1);
  if (free(KeyCode::DownArrow)) Move(0, -1);
  // While one of the two keys holds the press, the other cannot send a second pointer down.
  if (!pressing_ && (input->GetKeyDown(KeyCode::Return) || input->GetKeyDown(KeyCode::Space))) Press();
}

void FocusNavigator::OnSceneUnloading(Scene&) {
  focused_ = nullptr;  // its object goes with the scene
  pressing_ = false;
}

}  // namespace engine

/*
 * Buttons are told apart only by their index in the list, which picks the axis, the resting place
 * and the parking place. OnDisable parks them away from their places, so the next OnEnable has a
 * distance to slide them over. The second button's tween reports back to Stop here, which freezes
 * time only if the game is paused at that moment.
 */
#include "effects/ui_buttons.h"

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace game {

using engine::Tween;

const engine::ClassInfo& UIButtons::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<UIButtons>("UIButtons").Op("Stop", &UIButtons::Stop).Field("bt", &UIButtons::bt));
  return info;
}

void UIButtons::OnEnable() {
  float delay = kFirstDelay;
  for (size_t i = 0; i < bt.size(); ++i) {
    // The slide needs running time, so a freeze left by the pause is lifted first.
    engine::Time::timeScale = 1.0f;
    engine::GameObject* button = bt[i];
    if (missing_.Present(button, *this, "button " + std::to_string(i))) {
      engine::TweenArgs args = Tween::Hash("time", 0.2f, "delay", delay, "easetype", "easeOutElastic", "islocal", true);
      if (i == 0) args.Set("x", 2.45f);
      else if (i == 1) args.Set("x", -2.45f).Set("oncomplete", std::string("Stop")).Set("oncompletetarget", &gameObject());
      else args.Set("y", -1.8f);
      Tween::MoveTo(*button, args);
    }
    // The delay grows even for a missing button, so the others keep their slots: index 2 starts at
    // 0.25 + 2 × 0.08 = 0.41 s.
    delay += kDelayStep;
  }
}

void UIButtons::OnDisable() {
  for (size_t i = 0; i < bt.size(); ++i) {
    engine::GameObject* button = bt[i];
    if (!button) continue;
    engine::Vector3 p = button->transform().localPosition();
    if (i == 0) p.x = 6;
    else if (i == 1) p.x = -6;
    else p.y = -4;
    button->transform().SetLocalPosition(p);
  }
}

void UIButtons::Stop() {
  if (GameManager::Instance().pause) engine::Time::timeScale = 0.0f;
}

}  // namespace game

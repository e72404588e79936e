/*
 * Makes Escape press one button: Update asks WayBack for the first entry of `ways` that can take a
 * press and invokes its onClick, so the key runs the same handlers as a click.
 */
#include "menus/back_key.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace game {

const engine::ClassInfo& BackKey::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<BackKey>("BackKey").Property("wayBack", [](const BackKey& k) {
        engine::Button* b = k.WayBack();
        return b ? b->gameObject().name() : std::string("none");
      }));
  return info;
}

engine::Button* BackKey::WayBack() const {
  auto& events = engine::EventSystem::Instance();
  // Null and destroyed entries drop out before IsInteractable and CanPress are asked.
  for (engine::Button* b : ways)
    if (b && !b->gameObject().destroyed() && b->IsInteractable() && events.CanPress(b->gameObject())) return b;
  return nullptr;
}

void BackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (engine::Button* b = WayBack()) b->onClick.Invoke();
}

}  // namespace game

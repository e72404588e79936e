/*
 * Creates one bare object, then logs, so the message appears only after creation returns.
 */
#include "scenes/main_menu_placeholder.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

void BuildMainMenuPlaceholder(engine::Scene&) {
  engine::GameObject::Create("MainMenuPlaceholder");
  engine::Debug::Log("Main menu placeholder loaded");
}

}  // namespace game

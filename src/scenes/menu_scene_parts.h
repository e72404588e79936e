#pragma once
// Pieces the front-screen builders share: a camera over a plain backdrop, a canvas at the
// 1280x720 reference size, titled panels and buttons bound to named operations.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/value.h"
#include "platform/ui/selectable.h"

namespace game {
class MainMenuCanvas;
class MenuScript;
}  // namespace game

namespace game::menu_parts {

inline constexpr engine::Color kBackdrop{0.07f, 0.09f, 0.15f, 1.0f};
// Opaque: nothing of the screen beneath shows through a panel.
inline constexpr engine::Color kPanel{0.08f, 0.1f, 0.17f, 1.0f};
inline constexpr engine::Color kAccent{1.0f, 0.8f, 0.1f, 1.0f};
inline constexpr engine::Color kButton{0.18f, 0.42f, 0.85f, 1.0f};
inline constexpr engine::Color kMarker{0.2f, 0.85f, 0.3f, 1.0f};
inline constexpr engine::Color kLockCover{0.08f, 0.09f, 0.13f, 1.0f};
inline constexpr const char* kLockIcon = "\xef\x80\xa3";  // Font Awesome's padlock

void Camera();
engine::Transform& Canvas();
// A canvas scaled by the screen's shorter side (720 units), the reference 1280x720.
// A full-screen panel with a shade that blocks the screen beneath and a title at the top;
// its title and buttons are laid out in rows (up to `columns` buttons of one size to a row)
// in the part of the screen the ads and the screen's edges leave free.
engine::GameObject& Panel(const std::string& name, engine::Transform& parent, const std::string& title,
                          int columns = 1);
// Lays out an existing full-screen container as Panel does.
void FlowInFreeSpace(engine::GameObject& container, int columns = 1);
engine::Text& Title(engine::Transform& parent, const std::string& text, engine::Vector2 at, int size);
// The player's coin balance, kept up to date ("CoinBalance").
engine::Text& CoinBalance(engine::Transform& parent);
// A button whose click calls `operation` of `target` (no binding when target is null).
engine::Button& Bound(engine::Component* target, const std::string& name, engine::Transform& parent,
                      const std::string& label, const char* operation, engine::Vector2 at,
                      engine::Vector2 size = {300, 70});
engine::Button& Bound(engine::Component* target, const std::string& name, engine::Transform& parent,
                      const std::string& label, const char* operation, const engine::Value& argument, engine::Vector2 at,
                      engine::Vector2 size = {300, 70});

// Level button `level` (from 0) of a level panel: level 1 always open, the others locked
// until "levelAt" opens them; entry i of the lock lists is level i + 2.
void LevelButton(MenuScript& menu, MainMenuCanvas& locks, engine::Transform& panel, int level);

}  // namespace game::menu_parts

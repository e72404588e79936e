#include "scenes/main_menu_alt_scene.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

namespace {
using menu_parts::kAccent;

void SceneButton(engine::Transform& parent, const char* name, const char* label, const char* scene, engine::Vector2 at) {
  engine::Button& b = ui::CreateButton(name, parent, label, at, {320, 72});
  const std::string target = scene;
  b.onClick.AddListener([target] { engine::SceneManager::LoadScene(target); });
}
}  // namespace

void BuildMainMenuAltScene(engine::Scene&) {
  menu_parts::Camera();
  engine::Transform& canvasTransform = menu_parts::Canvas();
  engine::Transform& c = canvasTransform;

  engine::Text& title = ui::CreateText("Title", c, "BIKE RACE", {0, 200}, {900, 120}, 88);
  title.color = kAccent;
  title.raycastTarget = false;
  SceneButton(c, "Play", "PLAY", "Gameplay", {0, 20});
  SceneButton(c, "MainMenu", "MAIN MENU", "0_MainMenu", {0, -80});
  AddMainMenuAltEffects();
}

}  // namespace game

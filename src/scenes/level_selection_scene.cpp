#include "scenes/level_selection_scene.h"

#include <string>

#include "menus/main_menu_canvas.h"
#include "menus/menu_script.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr int kLevels = 15;

}  // namespace

void BuildLevelSelectionScene(engine::Scene&) {
  Camera();
  Transform& canvas = Canvas();
  auto& menu = canvas.gameObject().AddComponent<MenuScript>();
  auto& locks = canvas.gameObject().AddComponent<MainMenuCanvas>();

  // The panel stays open for the whole screen, which also keeps the back key from asking to quit.
  GameObject& panel = Panel("LevelPanel", canvas, "SELECT LEVEL", 5);
  menu.ButtonPanel = &panel;
  for (int level = 0; level < kLevels; ++level) LevelButton(menu, locks, panel.transform(), level);

  // Back to the mode screen; no component owns this step, so the button loads it directly.
  engine::Button& back = Bound(nullptr, "Back", panel.transform(), "BACK", "", {-440, -290}, {260, 64});
  back.onClick.AddListener([] { engine::SceneManager::LoadScene("1_BikeSelection"); });
  AddLevelSelectionEffects();
}

}  // namespace game

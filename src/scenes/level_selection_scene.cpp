#include "scenes/level_selection_scene.h"

#include <string>

#include "menus/main_menu_canvas.h"
#include "menus/menu_script.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr int kLevels = 15;

// Level 1 is always open; the others start locked and wait for "levelAt".
void LevelButton(MenuScript& menu, MainMenuCanvas& locks, Transform& panel, int level) {
  const Vector2 at{-480.0f + 240.0f * static_cast<float>(level % 5), 150.0f - 140.0f * static_cast<float>(level / 5)};
  engine::Button& b = Bound(&menu, "Level" + std::to_string(level + 1), panel, std::to_string(level + 1),
                            "LevelSelected", engine::Value{level}, at, {200, 110});
  engine::Image& marker = ui::CreateImage("Selected", b.transform(), {0, -48}, {180, 10}, kMarker);
  marker.raycastTarget = false;
  marker.gameObject().SetActive(false);
  menu.greenbuttons.push_back(&marker.gameObject());
  if (level == 0) return;
  b.interactable = false;
  engine::Image& lock = ui::CreateImage("Lock", b.transform(), {0, 0}, {200, 110}, kLock);
  lock.raycastTarget = false;
  ui::CreateText("Text", lock.transform(), "LOCKED", {0, 0}, {200, 40}, 24).raycastTarget = false;
  locks.lvlButtons.push_back(&b);
  locks.LockedImage.push_back(&lock.gameObject());
}
}  // namespace

void BuildLevelSelectionScene(engine::Scene&) {
  Camera();
  Transform& canvas = Canvas();
  auto& menu = canvas.gameObject().AddComponent<MenuScript>();
  auto& locks = canvas.gameObject().AddComponent<MainMenuCanvas>();

  // The panel stays open for the whole screen, which also keeps the back key from asking to quit.
  GameObject& panel = Panel("LevelPanel", canvas, "SELECT LEVEL");
  menu.ButtonPanel = &panel;
  for (int level = 0; level < kLevels; ++level) LevelButton(menu, locks, panel.transform(), level);

  // Back to the mode screen; no component owns this step, so the button loads it directly.
  engine::Button& back = Bound(nullptr, "Back", panel.transform(), "BACK", "", {-440, -290}, {260, 64});
  back.onClick.AddListener([] { engine::SceneManager::LoadScene("1_BikeSelection"); });
}

}  // namespace game

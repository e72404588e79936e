/*
 * Builds the menus' shared pieces in layers: a canvas, panels on it, then controls on a panel.
 * Builders that return a reference leave the caller free to restyle or extend what was made. Panel
 * draws on Title and FlowInFreeSpace, and both Bound forms get their styled button from Plain
 * before binding a click. LevelButton also records its objects in lists owned by the menu and the
 * lock component, so it must be called in level order.
 */
#include "scenes/menu_scene_parts.h"

#include <algorithm>

#include "menus/coin_balance.h"
#include "menus/main_menu_canvas.h"
#include "menus/menu_script.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"

namespace game::menu_parts {

namespace ui = engine::ui;
using engine::GameObject;

void Camera() {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  auto& camera = view.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = kBackdrop;
}

engine::Transform& Canvas() {
  engine::Canvas& canvas = ui::CreateCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithShorterSide;
  scaler.referenceResolution = {1280, 720};
  return canvas.transform();
}

engine::Text& Title(engine::Transform& parent, const std::string& text, engine::Vector2 at, int size) {
  // The box is 30 units taller than the font size: a size of 64 gives a height of 94.
  engine::Text& t = ui::CreateText("Title", parent, text, at, {1000, static_cast<float>(size) + 30}, size);
  t.color = kAccent;
  t.raycastTarget = false;
  return t;
}

void FlowInFreeSpace(GameObject& container, int columns) {
  auto& flow = container.AddComponent<engine::FlowLayout>();
  flow.columns = columns;
  // The upper limit never falls below four: 1 column gives a maximum of 4, while 5 stays 5.
  flow.maxColumns = std::max(columns, 4);
}

engine::Text& CoinBalance(engine::Transform& parent) {
  engine::Text& t = ui::CreateLabel("CoinBalance", parent, "COINS  0", {0, 170}, {360, 44}, 32, kAccent);
  t.gameObject().AddComponent<game::CoinBalance>();
  return t;
}

GameObject& Panel(const std::string& name, engine::Transform& parent, const std::string& title, int columns) {
  GameObject& panel = ui::CreatePanel(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  panel.AddComponent<engine::Image>().color = kPanel;
  // An empty title creates no title object. Otherwise the box is narrowed from Title's 1000 units
  // to 640, keeping its height of 56 + 30 = 86.
  if (!title.empty()) Title(panel.transform(), title, {0, 270}, 56).rectTransform()->SetSizeDelta({640, 86});
  FlowInFreeSpace(panel, columns);
  return panel;
}

namespace {
engine::Button& Plain(const std::string& name, engine::Transform& parent, const std::string& label, engine::Vector2 at,
                      engine::Vector2 size) {
  engine::Button& b = ui::CreateButton(name, parent, label, at, size);
  if (auto* image = b.gameObject().GetComponent<engine::Image>()) image->color = kButton;
  if (engine::Transform* text = b.transform().Find("Text"))
    if (auto* t = text->gameObject().GetComponent<engine::Text>()) t->fontSize = 30;
  return b;
}
}  // namespace

engine::Button& Bound(engine::Component* target, const std::string& name, engine::Transform& parent,
                      const std::string& label, const char* operation, engine::Vector2 at, engine::Vector2 size) {
  engine::Button& b = Plain(name, parent, label, at, size);
  // With a null target the button is still made and styled, and the caller can add its own
  // listener to onClick.
  if (target) b.onClick.AddOperation(target, operation);
  return b;
}

engine::Button& Bound(engine::Component* target, const std::string& name, engine::Transform& parent,
                      const std::string& label, const char* operation, const engine::Value& argument, engine::Vector2 at,
                      engine::Vector2 size) {
  engine::Button& b = Plain(name, parent, label, at, size);
  if (target) b.onClick.AddOperation(target, operation, argument);
  return b;
}

void LevelButton(MenuScript& menu, MainMenuCanvas& locks, engine::Transform& panel, int level) {
  // Five to a row, 240 apart across and 140 down: level 7 is column 2 of row 1, at (0, 10), and is
  // labelled 8.
  const engine::Vector2 at{-480.0f + 240.0f * static_cast<float>(level % 5), 150.0f - 140.0f * static_cast<float>(level / 5)};
  engine::Button& b = Bound(&menu, "Level" + std::to_string(level + 1), panel, std::to_string(level + 1),
                            "LevelSelected", engine::Value{level}, at, {200, 110});
  engine::Image& marker = ui::CreateImage("Selected", b.transform(), {0, -48}, {180, 10}, kMarker);
  marker.raycastTarget = false;
  marker.gameObject().SetActive(false);
  menu.greenbuttons.push_back(&marker.gameObject());
  // The first level has a marker but no lock, so greenbuttons is indexed by level while the two
  // lock lists are indexed by level - 1.
  if (level == 0) return;
  // This is what refuses the tap on a locked level; the cover drawn below ignores touches.
  b.interactable = false;
  // The lock covers the tile's own number, so it says the level itself: a number showing
  // through a see-through lock read as garbled text.
  engine::Image& lock = ui::CreateImage("Lock", b.transform(), {0, 0}, {200, 110}, kLockCover);
  lock.raycastTarget = false;
  ui::CreateText("Text", lock.transform(), std::string(kLockIcon) + " " + std::to_string(level + 1), {0, 0}, {200, 40}, 24)
      .raycastTarget = false;
  // Both lists grow together, so one index finds a button and its cover.
  locks.lvlButtons.push_back(&b);
  locks.LockedImage.push_back(&lock.gameObject());
}

}  // namespace game::menu_parts

#include "scenes/menu_grid_scene.h"

#include <string>

#include "menus/levels_script.h"
#include "menus/menu_feedback.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_factory.h"
#include "scenes/level_grid_tile.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr float kTileWidth = 1.7f;
constexpr float kTileHeight = 1.4f;
constexpr Color kTile{0.18f, 0.42f, 0.85f, 1.0f};
constexpr Color kLockShade{0.08f, 0.09f, 0.13f, 1.0f};

// Where each tile waits before its fly-in: off screen on the side its first move comes from,
// already on the row or column that move does not change.
constexpr Vector3 kStart[] = {
    {-8.0f, 2.0f, 0},  {-0.95f, 4.5f, 0},  {0.98f, 4.5f, 0},  {8.0f, 2.0f, 0},
    {-8.0f, -2.6f, 0}, {-0.95f, -4.5f, 0}, {0.98f, -4.5f, 0}, {8.0f, -2.6f, 0},
};

void GridCamera() {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  view.transform().SetPosition({0, 0, -10});
  auto& camera = view.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = kBackdrop;
  camera.orthographic = true;
  camera.orthographicSize = 2.6f;
  camera.fitAspect = 16.0f / 9.0f;  // all four columns of tiles on a phone held upright

  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({30, 20, 0});
  sun.AddComponent<engine::Light>();
}

// Built with append: GCC 12 misreads "L" + to_string(n) as an overlapping copy.
std::string Numbered(const char* prefix, int n) {
  std::string name(prefix);
  name.append(std::to_string(n));
  return name;
}

GameObject& Label(const char* name, engine::Transform& parent, const std::string& text, Vector3 at, float size,
                  Color colour, bool bold = false) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(&parent, false);
  o.transform().SetLocalPosition(at);
  auto& t = o.AddComponent<engine::TextMesh>();
  t.text = text;
  t.color = colour;
  t.characterSize = size;
  if (bold) t.fontStyle = engine::FontStyle::Bold;
  t.anchor = engine::TextAnchor::MiddleCenter;
  t.alignment = engine::TextMesh::Alignment::Center;
  return o;
}

void Tile(LevelsScript& grid, GameObject& root, int number) {
  GameObject& tile = GameObject::Create(Numbered("L", number));
  tile.transform().SetParent(&root.transform(), false);
  tile.transform().SetPosition(kStart[number - 1]);
  engine::AddMeshRenderer(tile, engine::Mesh::Box({kTileWidth, kTileHeight, 0.2f}), engine::Material::Create("Standard", kTile));
  tile.AddComponent<engine::BoxCollider>().size = {kTileWidth, kTileHeight, 0.2f};
  auto& click = tile.AddComponent<LevelGridTile>();
  click.grid = &grid;
  click.level = number;
  Label("Number", tile.transform(), std::to_string(number), {0, 0, -0.15f}, 0.3f, Color::white(), true);

  // The lock sits just in front of the tile and has no collider, so the tile still takes the
  // touch: a dark face with a padlock and the level's number, a thin rim of the tile round it.
  GameObject& lock = GameObject::Create(Numbered("l", number));
  lock.transform().SetParent(&tile.transform(), false);
  lock.transform().SetLocalPosition({0, 0, -0.2f});
  engine::AddMeshRenderer(lock, engine::Mesh::Box({kTileWidth * 0.97f, kTileHeight * 0.96f, 0.05f}),
                          engine::Material::Create("Standard", kLockShade));
  Label("Text", lock.transform(), std::string(kLockIcon) + " " + std::to_string(number), {0, 0, -0.05f}, 0.24f,
        Color{0.75f, 0.77f, 0.82f, 1}, true);
}

GameObject& LoadingOverlay() {
  engine::Transform& canvas = Canvas();
  // The way out of the grid, at the top left clear of the tiles (the grid's back key only
  // starts the grid again).
  engine::Button& back = Bound(nullptr, "Back", canvas, "BACK", "", engine::Vector2{0, 0}, {170, 70});
  back.gameObject().GetComponent<engine::RectTransform>()->Set({0, 1}, {0, 1}, {100, -50}, {170, 70});
  back.gameObject().AddComponent<engine::SafeAnchor>();
  back.onClick.AddListener([] {
    MenuFeedback::Click();
    engine::SceneManager::LoadScene("0_MainMenu");
  });
  GameObject& overlay = Panel("LoadingMenu", canvas, "");
  Title(overlay.transform(), "LOADING", {0, 0}, 64);
  overlay.SetActive(false);
  return overlay;
}
}  // namespace

void BuildMenuGridScene(engine::Scene&) {
  GridCamera();
  GameObject& root = GameObject::Create("LevelGrid");
  auto& grid = root.AddComponent<LevelsScript>();
  Label("Title", root.transform(), "SELECT LEVEL", {0, 2.05f, 0}, 0.3f, kAccent, true);
  for (int number = 1; number <= 8; ++number) Tile(grid, root, number);
  grid.loadingMenu = &LoadingOverlay();
  AddMenuGridEffects();
}

}  // namespace game

#include "scenes/main_menu_alt_scene.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"

namespace game {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

namespace {
constexpr Color kBackdrop{0.08f, 0.1f, 0.16f, 1.0f};
constexpr Color kAccent{1.0f, 0.8f, 0.1f, 1.0f};

void SceneButton(engine::Transform& parent, const char* name, const char* label, const char* scene, engine::Vector2 at) {
  engine::Button& b = ui::CreateButton(name, parent, label, at, {320, 72});
  const std::string target = scene;
  b.onClick.AddListener([target] { engine::SceneManager::LoadScene(target); });
}
}  // namespace

void BuildMainMenuAltScene(engine::Scene&) {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  auto& camera = view.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = kBackdrop;

  engine::Canvas& canvas = ui::CreateCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1280, 720};
  scaler.matchWidthOrHeight = 0.5f;
  engine::Transform& c = canvas.transform();

  engine::Text& title = ui::CreateText("Title", c, "BIKE RACE", {0, 200}, {900, 120}, 88);
  title.color = kAccent;
  title.raycastTarget = false;
  SceneButton(c, "Play", "PLAY", "Gameplay", {0, 20});
  SceneButton(c, "MainMenu", "MAIN MENU", "0_MainMenu", {0, -80});
}

}  // namespace game

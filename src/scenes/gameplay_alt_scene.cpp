#include "scenes/gameplay_alt_scene.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_factory.h"
#include "race/gameplayui.h"
#include "scenes/gameplay_alt_riders.h"
#include "scenes/gameplay_alt_set.h"
#include "scenes/race_scene_models.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

constexpr Color kGround{0.32f, 0.5f, 0.25f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.7f};
constexpr Color kAccent{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Color kSuit{0.12f, 0.12f, 0.14f};
constexpr Color kPaint[4] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.35f, 0.85f}, {0.1f, 0.65f, 0.2f}, {0.95f, 0.55f, 0.05f}};

GameObject& Ground() {
  GameObject& ground = GameObject::Create("Ground");
  ModelPart(ground, "Surface", ModelShape::Box, {200, 1, 200}, {0, -0.5f, 0}, kGround);
  auto& box = ground.AddComponent<engine::BoxCollider>();
  box.size = {200, 1, 200};
  box.center = {0, -0.5f, 0};
  return ground;
}

GameObject& Bike(int i) {
  GameObject& bike = GameObject::Create(std::string("bike") + static_cast<char>('1' + i));
  bike.transform().SetPosition({-4.5f + 3.0f * static_cast<float>(i), 0.05f, 0});
  auto& body = bike.AddComponent<engine::Rigidbody>();
  body.mass = 200;
  auto& box = bike.AddComponent<engine::BoxCollider>();
  box.size = {0.5f, 0.8f, 1.9f};
  box.center = {0, 0.8f, 0};
  BuildBikeModel(bike, kPaint[i]);
  BuildRiderModel(GameObject::Create("Rider", &bike.transform()), kSuit);
  return bike;
}

GameObject& Bound(gameplayui& target, const std::string& name, Transform& parent, const std::string& label,
                  const char* operation, Vector2 at) {
  engine::Button& b = ui::CreateButton(name, parent, label, at, {260, 64});
  b.onClick.AddOperation(&target, operation);
  return b.gameObject();
}

GameObject& Panel(const char* name, Transform& canvas, const char* title) {
  GameObject& panel = ui::CreatePanel(name, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  panel.AddComponent<engine::Image>().color = kShade;  // blocks the screen beneath
  engine::Text& t = ui::CreateText("Title", panel.transform(), title, {0, 200}, {640, 90}, 64);
  t.color = kAccent;
  t.raycastTarget = false;
  panel.AddComponent<engine::FlowLayout>().maxColumns = 3;  // clear of the ads
  panel.SetActive(false);
  return panel;
}

}  // namespace

void BuildGameplayAltScene(engine::Scene&) {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  view.AddComponent<engine::Camera>();

  Ground();
  GameObject* bikes[4];
  for (int i = 0; i < 4; ++i) bikes[i] = &Bike(i);
  RideGameplayLoop(bikes, 4);
  BuildGameplayAltSet(view, *bikes[0]);

  auto& click = GameObject::Create("ButtonSound").AddComponent<engine::AudioSource>();
  click.clip = engine::SoundLibrary::Get("ClickSound");
  click.playOnAwake = false;

  engine::Canvas& canvas = ui::CreateCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithShorterSide;
  scaler.referenceResolution = {1280, 720};
  Transform& c = canvas.transform();

  auto& screen = GameObject::Create("GameplayUI").AddComponent<gameplayui>();
  screen.bike1 = bikes[0];
  screen.bike2 = bikes[1];
  screen.bike3 = bikes[2];
  screen.bike4 = bikes[3];
  screen.buttonsound = &click;

  GameObject& pauseButton = Bound(screen, "PauseButton", c, "II", "pauseBtn", {});
  auto& pauseAt = *pauseButton.GetComponent<engine::RectTransform>();
  pauseAt.Set({0, 1}, {0, 1}, {80, -50}, {120, 64});
  pauseButton.AddComponent<engine::SafeAnchor>();
  GameObject& pause = Panel("PausePanel", c, "PAUSED");
  Bound(screen, "Resume", pause.transform(), "RESUME", "resumebtn", {0, 60});
  Bound(screen, "Restart", pause.transform(), "RESTART", "restartbtn", {0, -20});
  Bound(screen, "Menu", pause.transform(), "MENU", "menubtn", {0, -100});
  screen.pausepanel = &pause;
  screen.loadingpanel = &Panel("LoadingPanel", c, "LOADING...");
  screen.loadingad = &Panel("LoadingAdPanel", c, "LOADING... AN AD MAY SHOW");
  AddRingCourse();
}

}  // namespace game

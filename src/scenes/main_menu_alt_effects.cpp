// The alternative main menu comes to life: a striped backdrop scrolls behind it with sparks
// drifting over it and a cloud sailing across, and a settings panel holds the menu's own music
// and sound switches (`music`, `sounds`, with `volumed` swapping their faces), whose switches
// slide in as a row of `UIButtons`. The level grid gets a draggable helmet and a nudging arrow.
#include <string>

#include "effects/menu_motion.h"
#include "effects/scene_setups.h"
#include "effects/tween_loops.h"
#include "effects/ui_buttons.h"
#include "menus/menu_toggles.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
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

// The switch row's holder is scaled up so that one local unit is this many canvas units (the
// row's slide-in distances are a few units), and each switch scaled back down. At 30 even the
// switches' waiting places (6 units out) stay on a portrait screen, so a finger never misses one.
constexpr float kRowUnit = 30.0f;

engine::AudioSource& Source(const char* name, const char* clip, bool loop, float volume) {
  auto& s = GameObject::Create(name).AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get(clip);
  s.loop = loop;
  s.playOnAwake = loop;
  s.volume = volume;
  return s;
}

void Backdrop() {
  GameObject& wall = GameObject::Create("Backdrop");
  wall.transform().SetPosition({0, 0, 30});
  auto stripes = engine::Material::Create("Standard", Color::white());
  stripes.get()->mainTexture = engine::Texture2D::Checker(128, 64, 16, {0.08f, 0.12f, 0.25f}, {0.12f, 0.2f, 0.4f});
  engine::AddMeshRenderer(wall, engine::Mesh::Box({70, 40, 0.1f}), stripes);
  wall.AddComponent<bgScrollling>().speed = 0.05f;
  // The sparks the backdrop starts: drawn over it.
  const struct {
    const char* name;
    Vector3 at;
    Color colour;
  } sparks[2] = {{"collision", {-8, -6, 25}, {1, 0.8f, 0.2f, 0.8f}}, {"partical1", {8, -6, 25}, {0.4f, 0.8f, 1, 0.8f}}};
  for (const auto& s : sparks) {
    GameObject& o = GameObject::Create(s.name);
    o.transform().SetPosition(s.at);
    o.transform().SetRotation(engine::Quaternion::Euler(-90, 0, 0));
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.startColor = s.colour;
    ps.startSpeed = 3;
    ps.startSize = 0.2f;
    ps.startLifetime = 3;
    ps.emissionRate = 12;
    o.AddComponent<engine::ParticleSystemRenderer>();
  }
  GameObject& cloud = GameObject::Create("Cloud");
  cloud.transform().SetPosition({14, 7, 28});
  ModelPart(cloud, "Puff1", ModelShape::Sphere, {5, 2.2f, 1}, {0, 0, 0}, {0.9f, 0.92f, 0.95f});
  ModelPart(cloud, "Puff2", ModelShape::Sphere, {3, 2.6f, 1}, {1.5f, 0.6f, 0}, {0.9f, 0.92f, 0.95f});
  cloud.AddComponent<ScrollScript>().speed = {0.8f, 0};
}

// One switch: its "on" face over its "off" face; a press on either turns it the other way.
struct Faces {
  GameObject* on;
  GameObject* off;
  GameObject* row;
};
Faces Switch(Transform& holder, const char* name, const char* label, Vector2 at) {
  GameObject& row = ui::CreatePanel(name, holder, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {0, 0}).gameObject();
  row.transform().SetLocalScale({1 / kRowUnit, 1 / kRowUnit, 1});
  ui::CreateLabel("Label", row.transform(), label, {0, 60}, {200, 50}, 34, menu_parts::kAccent);
  engine::Button& on = ui::CreateButton("On", row.transform(), "ON", {0, 0}, {140, 64});
  engine::Button& off = ui::CreateButton("Off", row.transform(), "OFF", {0, 0}, {140, 64});
  if (auto* image = on.gameObject().GetComponent<engine::Image>()) image->color = menu_parts::kButton;
  if (auto* image = off.gameObject().GetComponent<engine::Image>()) image->color = {0.4f, 0.4f, 0.45f, 1};
  return {&on.gameObject(), &off.gameObject(), &row};
}

void SettingsPanel(Transform& canvas, engine::AudioSource& bg, engine::AudioSource& playClick,
                   engine::AudioSource& click) {
  // The button first: the open panel is drawn over it and takes the touches there.
  engine::Button& open = ui::CreateButton("Settings", canvas, "SETTINGS", {}, {220, 64});
  // In the top left corner of the safe area, clear of the menu's own column of buttons.
  open.gameObject().GetComponent<engine::RectTransform>()->Set({0, 1}, {0, 1}, {130, -50}, {220, 64});
  open.gameObject().AddComponent<engine::SafeAnchor>();
  // A panel of its own rather than a flowed one: the switch row places its switches itself.
  GameObject& panel = ui::CreatePanel("SettingsPanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  panel.AddComponent<engine::Image>().color = menu_parts::kPanel;
  menu_parts::Title(panel.transform(), "SETTINGS", {0, 230}, 56);
  GameObject& switches = GameObject::Create("Switches", &panel.transform());
  auto& faces = switches.AddComponent<volumed>();
  auto& musicSwitch = switches.AddComponent<music>();
  auto& soundSwitch = switches.AddComponent<sounds>();

  GameObject& holder = ui::CreatePanel("SwitchRow", panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
  holder.transform().SetLocalScale({kRowUnit, kRowUnit, 1});
  // Out at the sides until the row slides in: sound from the right, music from the left, back
  // from below.
  Faces sound = Switch(holder.transform(), "SoundSwitch", "SOUND", {6, 1});
  Faces tune = Switch(holder.transform(), "MusicSwitch", "MUSIC", {-6, 1});
  engine::Button& back = ui::CreateButton("Back", holder.transform(), "BACK", {0, -4}, {260, 64});
  back.transform().SetLocalScale({1 / kRowUnit, 1 / kRowUnit, 1});
  auto& row = holder.AddComponent<UIButtons>();
  row.bt = {sound.row, tune.row, &back.gameObject()};

  faces.son = sound.on;
  faces.soff = sound.off;
  faces.mon = tune.on;
  faces.moff = tune.off;
  musicSwitch.BG = &bg;
  musicSwitch.moff = tune.off;
  soundSwitch.playbutton = &playClick;
  soundSwitch.simplebutton = &click;
  soundSwitch.soff = sound.off;

  sound.on->GetComponent<engine::Button>()->onClick.AddOperation(&soundSwitch, "soundOFF");
  sound.on->GetComponent<engine::Button>()->onClick.AddOperation(&faces, "sonbtn");
  sound.off->GetComponent<engine::Button>()->onClick.AddOperation(&soundSwitch, "soundON");
  sound.off->GetComponent<engine::Button>()->onClick.AddOperation(&faces, "soffbtn");
  tune.on->GetComponent<engine::Button>()->onClick.AddOperation(&musicSwitch, "MusicOFF");
  tune.on->GetComponent<engine::Button>()->onClick.AddOperation(&faces, "monbtn");
  tune.off->GetComponent<engine::Button>()->onClick.AddOperation(&musicSwitch, "MusicON");
  tune.off->GetComponent<engine::Button>()->onClick.AddOperation(&faces, "moffbtn");
  // Both start off, as the menu's music and clicks do.
  sound.on->SetActive(false);
  tune.on->SetActive(false);
  GameObject* settings = &panel;
  engine::AudioSource* tap = &click;
  back.onClick.AddListener([settings, tap] {
    tap->Play();
    settings->SetActive(false);
  });
  panel.SetActive(false);
  open.onClick.AddListener([settings, tap] {
    tap->Play();
    settings->SetActive(true);
  });

  if (GameObject* play = scene_effects::Target("Canvas/Front/Play")) {
    engine::AudioSource* start = &playClick;
    play->GetComponent<engine::Button>()->onClick.AddListener([start] { start->Play(); });
    play->AddComponent<ScaleBtnEffect>();
  }
}

}  // namespace

void AddMainMenuAltEffects() {
  Backdrop();
  GameObject* canvas = scene_effects::Target("Canvas");
  if (!canvas) return;
  engine::AudioSource& bg = Source("BG", "MenuMusic", true, 0.0f);
  engine::AudioSource& playClick = Source("PlayButtonSound", "Clicked", false, 0.0f);
  engine::AudioSource& click = Source("ButtonSound", "ClickSound", false, 0.0f);
  SettingsPanel(canvas->transform(), bg, playClick, click);
}

void AddMenuGridEffects() {
  constexpr Color kHelmet{0.85f, 0.1f, 0.1f};
  GameObject& helmet = GameObject::Create("Helmet");
  // Beside the title, clear of the BACK button at the top left on every screen shape.
  helmet.transform().SetPosition({-2.4f, 2.05f, 0});
  ModelPart(helmet, "Shell", ModelShape::Sphere, {0.5f, 0.45f, 0.5f}, {0, 0, 0}, kHelmet);
  ModelPart(helmet, "Visor", ModelShape::Box, {0.36f, 0.12f, 0.1f}, {0, 0.02f, -0.24f}, {0.1f, 0.1f, 0.12f});
  helmet.AddComponent<engine::BoxCollider>().size = {0.5f, 0.45f, 0.5f};
  // The grid's camera is orthographic, so the pointer's depth (`screenPoint`, left at 0) does
  // not change where on the grid it points.
  helmet.AddComponent<Drag>();

  GameObject& arrow = GameObject::Create("GridArrow");
  arrow.transform().SetPosition({3.9f, 2.05f, 0});
  ModelPart(arrow, "Stem", ModelShape::Box, {0.06f, 0.25f, 0.06f}, {0, 0.12f, 0}, menu_parts::kMarker);
  ModelPart(arrow, "Head", ModelShape::Box, {0.14f, 0.14f, 0.06f}, {0, -0.02f, 0}, menu_parts::kMarker, {0, 0, 45});
  arrow.AddComponent<DownArrowEffect>();
  scene_effects::BackgroundSound();
}

}  // namespace game

// The garage comes to life: the browse arrows breathe, the title swells in with the upgrade
// sound, the bonus bike's caption pops in, and in the room behind the bike a sign bobs,
// arrows nudge toward the turntable, a wall fan spins and the shutter swings open once.
// The row of vehicle buttons with their own lock images belongs to `VehicleLock`.
#include <cmath>
#include <string>

#include "effects/followers.h"
#include "effects/menu_motion.h"
#include "effects/pop_ins.h"
#include "effects/tween_loops.h"
#include "menus/garagescript.h"
#include "menus/vehicle_lock.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/race_scene_models.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

constexpr Color kSign{0.95f, 0.75f, 0.1f};
constexpr Color kArrow{0.2f, 0.85f, 0.3f};
constexpr Color kMetal{0.55f, 0.57f, 0.6f};
constexpr Color kShutter{0.3f, 0.32f, 0.36f};
constexpr Color kWallPaint{0.2f, 0.21f, 0.24f};
constexpr Color kTrim{0.1f, 0.1f, 0.12f};
constexpr Color kVehicle{0.18f, 0.42f, 0.85f, 1.0f};
constexpr Color kLockShade{0.05f, 0.05f, 0.05f, 0.8f};

// A row of three small vehicle buttons down the left edge, under the back button, each under a
// lock image of its own: the garage's bike locks `l1`..`l4` are not touched.
void VehicleRow(engine::Transform& canvas) {
  auto& lock = GameObject::Create("VehicleLock", &canvas).AddComponent<VehicleLock>();
  const char* names[3] = {"TRAIL", "ENDURO", "SPORT"};
  for (int i = 0; i < 3; ++i) {
    // Names built by appending (GCC 12 warns falsely on "x" + string).
    std::string button("Vehicle"), image("VehicleLockImage");
    button.append(std::to_string(i + 1));
    image.append(std::to_string(i + 1));
    engine::Button& b = ui::CreateButton(button, canvas, names[i], {}, {150, 40});
    // Held to the top left corner of the safe area as the garage's own corner buttons are.
    b.gameObject().GetComponent<engine::RectTransform>()->Set({0, 1}, {0, 1}, {100, -115 - 48.0f * static_cast<float>(i)}, {150, 40});
    b.gameObject().AddComponent<engine::SafeAnchor>().fitWidth = 1160;
    if (auto* image = b.gameObject().GetComponent<engine::Image>()) image->color = kVehicle;
    b.onClick.AddOperation(&lock, "UnlockVehicle");
    engine::Image& shade = ui::CreateImage(image, b.transform(), {0, 0}, {150, 40}, kLockShade);
    shade.raycastTarget = false;
    lock.Vehiclebutton.push_back(&b);
    lock.LockImage.push_back(&shade.gameObject());
  }
}

void UpgradeSound() {
  auto& s = GameObject::Create("UpgradeSound").AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get("UpgradeSound");
  s.playOnAwake = false;
}

// An arrow head: two bars meeting at `tip` at a right angle, pointing along (px, py) in the
// x-y plane (x right, y up, seen from the cameras' side).
void Chevron(GameObject& parent, const Vector3& tip, float px, float py, float arm) {
  const float c = std::cos(engine::kPi / 4), s = std::sin(engine::kPi / 4);
  for (float side : {-1.0f, 1.0f}) {
    // The arm runs back from the tip, turned 45 degrees either way from straight back.
    const float dx = -px * c + py * s * side, dy = -py * c - px * s * side;
    const float degrees = std::atan2(-dx, dy) * 180.0f / engine::kPi;  // a bar's length lies along its y
    const Vector3 mid = tip + Vector3{dx, dy, 0} * (arm * 0.5f);
    ModelPart(parent, side < 0 ? "HeadLeft" : "HeadRight", ModelShape::Box, {0.07f, arm, 0.07f}, mid, kArrow, {0, 0, degrees});
  }
}

// The back wall of the showroom behind the turntable, with a doorway where the shutter hangs.
void BackWall() {
  GameObject& wall = GameObject::Create("BackWall");
  ModelPart(wall, "Left", ModelShape::Box, {6.0f, 4.0f, 0.2f}, {-3.6f, 2.0f, 3.6f}, kWallPaint);
  ModelPart(wall, "Right", ModelShape::Box, {6.0f, 4.0f, 0.2f}, {4.0f, 2.0f, 3.6f}, kWallPaint);
  ModelPart(wall, "Lintel", ModelShape::Box, {1.6f, 1.8f, 0.2f}, {0.2f, 3.1f, 3.6f}, kWallPaint);
  ModelPart(wall, "Skirting", ModelShape::Box, {13.6f, 0.16f, 0.24f}, {0.2f, 0.08f, 3.48f}, kTrim);
  ModelPart(wall, "Stripe", ModelShape::Box, {13.6f, 0.12f, 0.22f}, {0.2f, 1.2f, 3.48f}, kVehicle);
}

// Set dressing round the turntable, in view of the garage cameras.
void Room() {
  BackWall();
  // The sign: a framed board with the game's name, floating in the showroom at the bike's left
  // (it bobs down to half a metre and back, so it stays low, clear of the bike and the arrow).
  GameObject& sign = GameObject::Create("GarageLogo");
  sign.transform().SetPosition({-3.0f, 0.8f, 0.9f});
  ModelPart(sign, "Frame", ModelShape::Box, {1.46f, 0.56f, 0.05f}, {0, 0, 0.02f}, kTrim);
  ModelPart(sign, "Board", ModelShape::Box, {1.36f, 0.46f, 0.06f}, {0, 0, 0}, kSign);
  GameObject& name = GameObject::Create("Name", &sign.transform());
  name.transform().SetLocalPosition({0, 0, -0.04f});  // just in front of the board's face
  auto& text = name.AddComponent<engine::TextMesh>();
  text.text = "BIKE RACE";
  text.color = Color{0.08f, 0.08f, 0.12f, 1};
  text.characterSize = 0.16f;
  text.fontStyle = engine::FontStyle::Bold;
  text.anchor = engine::TextAnchor::MiddleCenter;
  text.alignment = engine::TextMesh::Alignment::Center;
  sign.AddComponent<LogoEffect>();

  // Arrows point at the bike on show: one from above, one from its left.
  GameObject& down = GameObject::Create("DownArrow");
  down.transform().SetPosition({0, 1.75f, 0.2f});
  ModelPart(down, "Stem", ModelShape::Box, {0.07f, 0.32f, 0.07f}, {0, 0.16f, 0}, kArrow);
  Chevron(down, {0, 0, 0}, 0, -1, 0.22f);
  down.AddComponent<DownArrowEffect>();

  GameObject& side = GameObject::Create("SideArrow");
  side.transform().SetPosition({-2.1f, 1.25f, 0.4f});
  ModelPart(side, "Stem", ModelShape::Box, {0.32f, 0.07f, 0.07f}, {-0.16f, 0, 0}, kArrow);
  Chevron(side, {0, 0, 0}, 1, 0, 0.22f);
  side.AddComponent<LeftArrowEffect>();

  // The wall fan in its round housing on the back wall, left of the title and clear of the
  // coin count at every screen shape.
  GameObject& fan = GameObject::Create("WallFan");
  fan.transform().SetPosition({-5.6f, 2.35f, 3.45f});
  ModelPart(fan, "Housing", ModelShape::Cylinder, {0.9f, 0.06f, 0.9f}, {0, 0, 0.03f}, kTrim, {90, 0, 0});
  ModelPart(fan, "Hub", ModelShape::Cylinder, {0.14f, 0.05f, 0.14f}, {0, 0, -0.04f}, kMetal, {90, 0, 0});
  GameObject& blades = GameObject::Create("Blades", &fan.transform());
  ModelPart(blades, "Blade1", ModelShape::Box, {0.74f, 0.1f, 0.02f}, {0, 0, -0.03f}, kMetal);
  ModelPart(blades, "Blade2", ModelShape::Box, {0.1f, 0.74f, 0.02f}, {0, 0, -0.03f}, kMetal);
  auto& spin = blades.AddComponent<FanRotate>();
  spin.RotateAxis = Axis::Z;
  spin.speed = 240;

  // The shutter swings a quarter turn open on its hinge once, then the step removes itself.
  GameObject& hinge = GameObject::Create("Shutter");
  hinge.transform().SetPosition({-0.6f, 0, 3.45f});
  ModelPart(hinge, "Panel", ModelShape::Box, {1.6f, 2.2f, 0.05f}, {0.8f, 1.1f, 0}, kShutter);
  auto& swing = hinge.AddComponent<SlideEffect>();
  swing.angle = -80;
  swing.time = 1.5f;
  swing.speed = 80.0f / 1.5f;
  swing.axis = std::string(1, 'y');  // not from a literal: GCC 12 warns falsely on that copy
  swing.slideOnStart = true;
}

}  // namespace

void AddGarageEffects(garagescript& g) {
  using scene_effects::Target;
  if (g.leftarr) g.leftarr->AddComponent<ArrowEffect>();
  if (g.rightarr) g.rightarr->AddComponent<ArrowEffect>();
  UpgradeSound();
  if (GameObject* title = Target("Canvas/Title")) title->AddComponent<TextEffect>();
  if (GameObject* caption = Target("Canvas/l4/Text")) {
    caption->transform().SetLocalScale(Vector3::zero());
    caption->AddComponent<UnlockText>();
  }
  if (GameObject* canvas = Target("Canvas")) VehicleRow(canvas->transform());
  Room();
  scene_effects::BackgroundSound();
}

}  // namespace game

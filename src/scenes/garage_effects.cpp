// The garage comes to life: the browse arrows breathe, the title swells in with the upgrade
// sound, the bonus bike's caption pops in, and in the room behind the bike a sign bobs,
// arrows nudge toward the turntable, a wall fan spins and the shutter swings open once.
// The row of vehicle buttons with their own lock images belongs to `VehicleLock`.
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

// Set dressing behind the turntable, in view of the garage camera.
void Room() {
  GameObject& sign = GameObject::Create("GarageLogo");
  sign.transform().SetPosition({-3.6f, 1.5f, 1.6f});
  ModelPart(sign, "Board", ModelShape::Box, {1.3f, 0.45f, 0.06f}, {0, 0, 0}, kSign);
  ModelPart(sign, "Stripe", ModelShape::Box, {1.1f, 0.08f, 0.07f}, {0, -0.1f, 0}, kVehicle);
  sign.AddComponent<LogoEffect>();

  GameObject& down = GameObject::Create("DownArrow");
  down.transform().SetPosition({0, 2.05f, 0.2f});
  ModelPart(down, "Stem", ModelShape::Box, {0.08f, 0.3f, 0.08f}, {0, 0.15f, 0}, kArrow);
  ModelPart(down, "Head", ModelShape::Box, {0.18f, 0.18f, 0.08f}, {0, -0.02f, 0}, kArrow, {0, 0, 45});
  down.AddComponent<DownArrowEffect>();

  GameObject& side = GameObject::Create("SideArrow");
  side.transform().SetPosition({-2.1f, 0.55f, 0.4f});
  ModelPart(side, "Stem", ModelShape::Box, {0.3f, 0.08f, 0.08f}, {-0.15f, 0, 0}, kArrow);
  ModelPart(side, "Head", ModelShape::Box, {0.18f, 0.18f, 0.08f}, {0.02f, 0, 0}, kArrow, {0, 0, 45});
  side.AddComponent<LeftArrowEffect>();

  GameObject& fan = GameObject::Create("WallFan");
  fan.transform().SetPosition({1.9f, 1.7f, 2.6f});
  ModelPart(fan, "Hub", ModelShape::Cylinder, {0.12f, 0.05f, 0.12f}, {0, 0, 0}, kMetal, {90, 0, 0});
  GameObject& blades = GameObject::Create("Blades", &fan.transform());
  ModelPart(blades, "Blade1", ModelShape::Box, {0.7f, 0.1f, 0.02f}, {0, 0, -0.03f}, kMetal);
  ModelPart(blades, "Blade2", ModelShape::Box, {0.1f, 0.7f, 0.02f}, {0, 0, -0.03f}, kMetal);
  auto& spin = blades.AddComponent<FanRotate>();
  spin.RotateAxis = Axis::Z;
  spin.speed = 240;

  // The shutter swings a quarter turn open on its hinge once, then the step removes itself.
  GameObject& hinge = GameObject::Create("Shutter");
  hinge.transform().SetPosition({-0.6f, 0, 3.4f});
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

// The menus come to life: titles that grow in and pulse, buttons that pulse or rock, panels
// that slide in from an edge and the texts on them that pop in, spinning circles on the
// loading screens, and one background sound kept across the menus.
#include "effects/menu_motion.h"
#include "effects/pop_ins.h"
#include "effects/scene_setups.h"
#include "effects/timed_toggles.h"
#include "effects/tween_loops.h"
#include "menus/menu_script.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;

namespace scene_effects {

GameObject* Target(std::string_view path) {
  GameObject* o = engine::World::current().FindPath(path, true);
  if (!o) engine::Debug::LogError("Scene effects: no object \"" + std::string(path) + "\" to put an effect on");
  return o;
}

void BackgroundSound() {
  GameObject& holder = GameObject::Create("BgSound");
  auto& wind = holder.AddComponent<engine::AudioSource>();
  wind.clip = engine::SoundLibrary::Get("Wind");
  wind.loop = true;
  wind.volume = 0.25f;
  holder.AddComponent<BgSoundController>();
}

void LoadingSpinners(engine::Transform& parent, float y) {
  // A wheel turns one way for good, its spokes showing it; round it, a dot on an unseen ring
  // sweeps in slowing 80-second turns. One holder keeps the two centred on each other where
  // a panel's layout moves them.
  GameObject& holder = ui::CreatePanel("Spinner", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {150, 150}).gameObject();
  engine::Image& wheel = ui::CreateImage("LoadingCircle", holder.transform(), {0, 0}, {96, 96}, menu_parts::kAccent);
  wheel.raycastTarget = false;
  wheel.cornerRadius = 48;
  auto disc = [](const char* name, engine::Transform& on, float size, const engine::Color& colour) -> engine::Image& {
    engine::Image& d = ui::CreateImage(name, on, {0, 0}, {size, size}, colour);
    d.raycastTarget = false;
    d.cornerRadius = size * 0.5f;
    return d;
  };
  disc("Rim", wheel.transform(), 76, menu_parts::kBackdrop);
  for (int i = 0; i < 3; ++i) {
    engine::Image& spoke = ui::CreateImage("Spoke", wheel.transform(), {0, 0}, {6, 74}, menu_parts::kAccent);
    spoke.raycastTarget = false;
    spoke.transform().SetLocalEulerAngles({0, 0, 60.0f * static_cast<float>(i)});
  }
  disc("Hub", wheel.transform(), 22, menu_parts::kAccent);
  wheel.gameObject().AddComponent<LoadingCircle>().multiplier = 1;
  engine::Image& ring = ui::CreateImage("Ring", holder.transform(), {0, 0}, {150, 150}, {0, 0, 0, 0});
  ring.raycastTarget = false;
  engine::Image& dot = ui::CreateImage("Dot", ring.transform(), {0, 68}, {16, 16}, menu_parts::kButton);
  dot.raycastTarget = false;
  dot.cornerRadius = 8;
  ring.gameObject().AddComponent<RingMove>();
}

}  // namespace scene_effects

namespace {

// Grown from nothing the first time it is shown.
template <typename PopIn>
void PopInFromNothing(GameObject* o) {
  if (!o) return;
  o->transform().SetLocalScale(Vector3::zero());
  o->AddComponent<PopIn>();
}

void SlideIn(GameObject* panel, SlideType from) {
  if (!panel) return;
  auto& slide = panel->AddComponent<UISlideIn>();
  slide.slideType = from;
  slide.smooth = 0.35f;  // about a third of a second to settle
}

}  // namespace

// Panels' buttons stay where a finger expects them from the first frame: what slides in is
// the panel's title, and what pops in are texts.
void AddMainMenuEffects(MenuScript& menu) {
  using scene_effects::Target;
  PopInFromNothing<PositionEffect>(Target("Starting/Title"));
  if (GameObject* play = Target("Starting/Play")) play->AddComponent<ScaleBtnEffect>();
  if (menu.GarageButtons) menu.GarageButtons->AddComponent<ButtonEffect>();
  SlideIn(Target("Settings_Menu/Title"), SlideType::FromTop);
  SlideIn(Target("PolicyPanel/Title"), SlideType::FromTop);
  PopInFromNothing<UIText>(Target("ButtonPanel/Title"));
  PopInFromNothing<UIText>(Target("QuitOption/Title"));
  scene_effects::BackgroundSound();
}

void AddModeSelectionEffects() {
  using scene_effects::Target;
  SlideIn(Target("ModePanel/Title"), SlideType::FromRight);
  if (GameObject* select = Target("ModePanel/Select")) select->AddComponent<ScaleBtnEffect>();
  scene_effects::BackgroundSound();
}

void AddLevelSelectionEffects() {
  using scene_effects::Target;
  SlideIn(Target("LevelPanel/Title"), SlideType::FromLeft);
  scene_effects::BackgroundSound();
}

void AddLoadingScreenEffects(float spinnerY) {
  GameObject* screen = scene_effects::Target("LoadingPanel");
  if (!screen) return;
  scene_effects::LoadingSpinners(screen->transform(), spinnerY);
  // A timing loop with nothing to show: it keeps the screen's clock busy between loads.
  screen->AddComponent<BlinkEffect>();
}

}  // namespace game

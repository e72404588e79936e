#include "scenes/bike_selection_scene.h"

#include <string>

#include "menus/back_key.h"
#include "menus/mode_selection.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/audio/sound_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr const char* kModes[] = {"CAREER", "TIME TRIAL", "FREE RIDE"};

engine::AudioSource& ClickSource() {
  auto& source = GameObject::Create("Click").AddComponent<engine::AudioSource>();
  source.clip = engine::SoundLibrary::Get("ClickSound");
  source.playOnAwake = false;
  return source;
}
}  // namespace

void BuildBikeSelectionScene(engine::Scene&) {
  Camera();
  Transform& canvas = Canvas();
  auto& modes = canvas.gameObject().AddComponent<ModeSelection>();
  modes.click = &ClickSource();

  GameObject& panel = Panel("ModePanel", canvas, "SELECT MODE", 3);
  Transform& p = panel.transform();
  for (int mode = 1; mode <= static_cast<int>(std::size(kModes)); ++mode) {
    const engine::Vector2 at{-400.0f + 400.0f * static_cast<float>(mode - 1), 40.0f};
    engine::Button& b = Bound(&modes, "Mode" + std::to_string(mode), p, kModes[mode - 1], "BtnMode",
                              engine::Value{mode}, at, {340, 180});
    // The highlight frames the button; it is drawn over it but never takes the touch.
    engine::Image& outline = ui::CreateImage("Outline", b.transform(), {0, -100}, {340, 14}, kMarker);
    outline.raycastTarget = false;
    outline.gameObject().SetActive(false);
    modes.outlines.push_back(&outline.gameObject());
  }
  // Nothing to go on to until a mode is picked.
  engine::Button& select = Bound(&modes, "Select", p, "SELECT", "BtnSelect", {300, -250}, {300, 72});
  select.interactable = false;
  modes.select = &select.gameObject();
  // Back to the main menu, which leads here (the mode selection's own BtnBack loads this
  // very scene, "1_BikeSelection", and would leave the player where they were).
  engine::Button& back = Bound(nullptr, "Back", p, "BACK", "", {-300, -250}, {300, 72});
  engine::AudioSource* click = modes.click;
  back.onClick.AddListener([click] {
    if (click) click->Play();
    engine::SceneManager::LoadScene("0_MainMenu");
  });
  canvas.gameObject().AddComponent<BackKey>().ways = {&back};
  AddModeSelectionEffects();
}

}  // namespace game

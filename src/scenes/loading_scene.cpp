/*
 * Builds the loading screen as one full-screen panel holding a title, a progress bar and two
 * status texts that start hidden. The LoadingScreen component sits on that panel and is handed the
 * bar's fill and both status objects, so it has what it needs to drive them once the scene runs.
 */
#include "scenes/loading_scene.h"

#include "menus/loading_screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

namespace {
constexpr Color kBackdrop = menu_parts::kBackdrop;
constexpr Color kBarBack{0.2f, 0.2f, 0.2f, 1.0f};
using menu_parts::kAccent;

// Returned inactive: the text stays hidden until the holder of the reference activates the panel.
GameObject& StatusPanel(const char* name, engine::Transform& parent, const char* text) {
  GameObject& panel = ui::CreatePanel(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  ui::CreateText("Text", panel.transform(), text, {0, -140}, {800, 50}, 32).raycastTarget = false;
  panel.SetActive(false);
  return panel;
}
}  // namespace

void BuildLoadingScreenScene(engine::Scene&) {
  menu_parts::Camera();
  engine::Transform& canvasTransform = menu_parts::Canvas();

  GameObject& screen = ui::CreatePanel("LoadingPanel", canvasTransform, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  screen.AddComponent<engine::Image>().color = kBackdrop;
  engine::Text& title = ui::CreateText("Title", screen.transform(), "LOADING", {0, 120}, {600, 90}, 64);
  title.color = kAccent;
  title.raycastTarget = false;
  // The bar spans most of the screen's width, so it fits a phone held upright as well.
  GameObject& bar = ui::CreatePanel("Bar", screen.transform(), {0.15f, 0.5f}, {0.85f, 0.5f}, {0, -200}, {0, 30}).gameObject();
  // Both parts stretch over the bar, so its anchors alone set their width: 0.15 to 0.85 is 70
  // percent, or 700 units on a canvas 1000 wide.
  auto barPart = [&bar](const char* name, const Color& colour) -> engine::Image& {
    engine::Image& part = ui::CreateImage(name, bar.transform(), {0, 0}, {0, 0}, colour);
    // Replaces the zero size given at creation, which would leave the part invisible.
    part.rectTransform()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    part.raycastTarget = false;
    return part;
  };
  // Created before the fill, so the fill is drawn on top of it.
  barPart("BarBack", kBarBack);
  engine::Image& fill = barPart("Filling", kAccent);
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.SetFillAmount(0);  // an empty bar: about seven seconds to the race

  auto& loading = screen.AddComponent<LoadingScreen>();
  loading.filling = &fill.gameObject();
  loading.LoadingAD = &StatusPanel("LoadingAD", screen.transform(), "Loading... an ad may show");
  loading.Loading = &StatusPanel("Loading", screen.transform(), "Loading...");
  AddLoadingScreenEffects(-20);
}

}  // namespace game

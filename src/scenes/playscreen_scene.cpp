/*
 * Assembles the loading screen from the shared menu parts, then attaches the script that drives it
 * and the loading effects.
 */
#include "scenes/playscreen_scene.h"

#include "menus/loadingscenescript.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::GameObject;
namespace ui = engine::ui;
using namespace menu_parts;

void BuildPlayscreenScene(engine::Scene&) {
  Camera();
  engine::Transform& canvas = Canvas();
  GameObject& screen = Panel("LoadingPanel", canvas, "");
  // Panel has already added this Image; recolouring it matches the camera's clear colour, so panel
  // and backdrop look like one surface.
  screen.GetComponent<engine::Image>()->color = kBackdrop;
  Title(screen.transform(), "LOADING", {0, 60}, 64);
  ui::CreateText("Hint", screen.transform(), "Get ready to ride", {0, -60}, {800, 50}, 32).raycastTarget = false;
  screen.AddComponent<loadingscenescript>();
  AddLoadingScreenEffects(-170);
}

}  // namespace game

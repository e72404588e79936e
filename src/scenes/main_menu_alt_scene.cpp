#include "scenes/main_menu_alt_scene.h"

#include <string>

#include "menus/main_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {

engine::AudioSource& ClickSource() {
  auto& source = GameObject::Create("Click").AddComponent<engine::AudioSource>();
  source.clip = engine::SoundLibrary::Get("ClickSound");
  source.playOnAwake = false;
  return source;
}

// The exit dialog the back key opens.
GameObject& ExitDialog(MainMenu& menu, Transform& canvas) {
  GameObject& panel = Panel("dailog", canvas, "EXIT THE GAME?", 2);
  Bound(&menu, "Yes", panel.transform(), "YES", "BtnYes", {-170, -20}, {260, 72});
  Bound(&menu, "No", panel.transform(), "NO", "BtnNo", {170, -20}, {260, 72});
  panel.SetActive(false);
  return panel;
}

// The privacy policy, open at every start until it is accepted.
GameObject& PolicyPanel(MainMenu& menu, Transform& canvas) {
  GameObject& panel = Panel("policy", canvas, "PRIVACY POLICY", 3);
  // One line wide enough for the sentence: a narrower box wrapped it into more lines than it
  // holds and cut the end off. The panel's layout shrinks the row on a narrow screen.
  ui::CreateLabel("Body", panel.transform(), "We use ads and anonymous analytics to keep the game free.", {0, 80},
                  {960, 60}, 28);
  Bound(&menu, "Accept", panel.transform(), "ACCEPT", "BtnAccept", {-330, -120}, {280, 72});
  Bound(&menu, "Decline", panel.transform(), "DECLINE", "BtnDecline", {0, -120}, {280, 72});
  Bound(&menu, "Visit", panel.transform(), "READ POLICY", "BtnSiteLink", {330, -120}, {280, 72});
  panel.SetActive(false);
  return panel;
}

}  // namespace

void BuildMainMenuAltScene(engine::Scene&) {
  Camera();
  Transform& c = Canvas();
  auto& menu = c.gameObject().AddComponent<MainMenu>();
  menu.click = &ClickSource();

  GameObject& front = ui::CreatePanel("Front", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  FlowInFreeSpace(front, 2);
  Transform& f = front.transform();
  Title(f, "BIKE RACE", {0, 200}, 88).rectTransform()->SetSizeDelta({640, 118});
  Bound(&menu, "Play", f, "PLAY", "BtnPlay", {0, 20}, {320, 72});
  Bound(&menu, "Privacy", f, "PRIVACY", "BtnPrivacyPolicy", {0, -60}, {320, 72});
  Bound(&menu, "Rate", f, "RATE US", "BtnRateUs", {0, -140}, {320, 72});
  // The way back to the full main menu.
  engine::Button& back = Bound(nullptr, "MainMenu", f, "MAIN MENU", "", {0, -220}, {320, 72});
  back.onClick.AddListener([] { engine::SceneManager::LoadScene("0_MainMenu"); });

  menu.dailog = &ExitDialog(menu, c);
  menu.policy = &PolicyPanel(menu, c);
  AddMainMenuAltEffects();
}

}  // namespace game

#include "scenes/main_menu_scene.h"

#include "core/audio_manager.h"
#include "menus/main_menu_canvas.h"
#include "menus/hud_settings_menu.h"
#include "menus/menu_feedback.h"
#include "menus/menu_script.h"
#include "platform/core/scene.h"
#include "menus/quality_setting.h"
#include "menus/sound_toggle.h"
#include "cameras/sliders.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/offer_scenes.h"
#include "scenes/scene_effects.h"
#include "scenes/more_games_scene.h"
#include "scenes/showroom.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr int kLevels = 15;

Sound Entry(const char* name, const char* clip, bool loop) {
  Sound s;
  s.name = name;
  s.clip = engine::SoundLibrary::Get(clip);
  s.loop = loop;
  return s;
}

void SoundService() {
  auto& service = GameObject::Create("AudioManager").AddComponent<AudioManager>();
  // Entry 0 is the music; the menu's own music source plays it, so it does not start here.
  service.sounds = {Entry("Music", "MenuMusic", true), Entry("ClickSound", "ClickSound", false),
                    Entry("Clicked", "Clicked", false)};
}

engine::AudioSource& Music() {
  auto& source = GameObject::Create("BGM").AddComponent<engine::AudioSource>();
  source.clip = engine::SoundLibrary::Get("MenuMusic");
  source.loop = true;
  source.playOnAwake = false;
  return source;
}

GameObject& Empty(const char* name, Transform& parent) {
  return ui::CreatePanel(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
}

GameObject& SceneButton(Transform& parent, const char* name, const char* label, const char* scene, Vector2 at) {
  engine::Button& b = Bound(nullptr, name, parent, label, "", at, {300, 70});
  const std::string target = scene;
  b.onClick.AddListener([target] {
    MenuFeedback::Full();
    engine::SceneManager::LoadScene(target);
  });
  return b.gameObject();
}

// Top left: whether sound is on, in plain sight, and a tap to change it.
void SoundToggleButton(MenuScript& menu, Transform& parent) {
  engine::Button& button = ui::CreateButton("SoundToggle", parent, "SOUND", {-520, 310}, {220, 60});
  // Anchored in the safe area's corner, below a banner; the menu's flow keeps clear of it.
  button.gameObject().GetComponent<engine::RectTransform>()->Set({0, 1}, {0, 1}, {120, -40}, {220, 60});
  button.gameObject().AddComponent<engine::SafeAnchor>().fitWidth = 1160;
  auto& toggle = button.gameObject().AddComponent<SoundToggle>();
  toggle.menu = &menu;
  toggle.label = button.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
  button.onClick.AddOperation(&toggle, "Toggle");
}

void StartPanel(MenuScript& menu, Transform& canvas) {
  GameObject& starting = Empty("Starting", canvas);
  FlowInFreeSpace(starting, 2);
  Transform& s = starting.transform();
  Title(s, "BIKE RACE", {0, 250}, 96).rectTransform()->SetSizeDelta({640, 126});
  CoinBalance(s);
  Bound(&menu, "Play", s, "PLAY", "StartButton", {0, 90}, {360, 84});
  menu.GarageButtons = &Bound(&menu, "Garage", s, "GARAGE", "GarageBtn", {0, -10}).gameObject();
  Bound(&menu, "Settings", s, "SETTINGS", "SettingsButton", {0, -100});
  Bound(&menu, "Quit", s, "QUIT", "QuitButton", {0, -190});
  Bound(&menu, "DailyReward", s, "DAILY REWARD", "DailyRewardBtn", {-440, -290});
  Bound(&menu, "Policy", s, "PRIVACY", "PolicyMenu", {0, -290});
  Bound(&menu, "Rate", s, "RATE US", "RateButton", {440, -290});
  // The other ways into a race: the mode screen and the practice grid.
  SceneButton(s, "Modes", "MODES", "1_BikeSelection", {-220, -190});
  SceneButton(s, "Practice", "PRACTICE", "menu", {220, -190});
  SoundToggleButton(menu, s);
  // FREE COINS is bound by the menu's offers (main_menu_offers.cpp).
  Bound(nullptr, "FreeCoins", s, "FREE COINS", "", {440, -290});
  menu.Starting = &starting;
}

void LevelPanel(MenuScript& menu, MainMenuCanvas& locks, Transform& canvas) {
  GameObject& panel = Panel("ButtonPanel", canvas, "SELECT LEVEL", 5);
  Transform& p = panel.transform();
  for (int level = 0; level < kLevels; ++level) LevelButton(menu, locks, p, level);
  // One way back. A level button starts the race itself, so the panel's own PLAY could
  // never be pressed before the screen changed: it stays, bound, out of sight.
  Bound(&menu, "Back", p, "BACK", "BackButtons", {-440, -290}, {260, 64});
  engine::Button& select = Bound(&menu, "Select", p, "PLAY", "PlayGame", {440, -290}, {260, 64});
  select.interactable = false;
  select.gameObject().SetActive(false);
  menu.SelectButton = &select.gameObject();
  menu.ButtonPanel = &panel;
  panel.SetActive(false);
}

// One switch: the "on" and "off" faces share a place, each turning the setting the other way.
void Switch(MenuScript& menu, Transform& parent, const char* name, const char* label, const char* operation, float y,
            GameObject*& on, GameObject*& off) {
  ui::CreateText(std::string(name) + "Label", parent, label, {-180, y}, {300, 60}, 34).raycastTarget = false;
  engine::Button& onFace = Bound(&menu, std::string(name) + "On", parent, "ON", operation, engine::Value{false}, {160, y}, {200, 64});
  engine::Button& offFace = Bound(&menu, std::string(name) + "Off", parent, "OFF", operation, engine::Value{true}, {160, y}, {200, 64});
  if (auto* image = offFace.gameObject().GetComponent<engine::Image>()) image->color = {0.4f, 0.4f, 0.45f, 1.0f};
  on = &onFace.gameObject();
  off = &offFace.gameObject();
}

void SettingsPanel(MenuScript& menu, Transform& canvas) {
  GameObject& panel = Panel("Settings_Menu", canvas, "SETTINGS");
  Transform& p = panel.transform();
  // Tinted glass rather than a solid board: the camera focus is seen on the backdrop as it moves.
  if (auto* board = panel.GetComponent<engine::Image>()) board->color.a = 0.6f;
  Switch(menu, p, "Sounds", "SOUND", "SoundSet", 120, menu.SoundsOn, menu.SoundsOff);
  Switch(menu, p, "Music", "MUSIC", "MusicSettings", 20, menu.MusicOn, menu.MusicOff);
  Switch(menu, p, "Vibrate", "VIBRATION", "Vibration", -80, menu.VibrateOn, menu.VibrateOff);
  // The backdrop camera's focus, seen through the panel: near blurs the road far behind the
  // bike, far blurs the bike.
  ui::CreateText("FocusLabel", p, "CAMERA FOCUS", {-180, -125}, {300, 60}, 34).raycastTarget = false;
  engine::Slider& focus = ui::CreateSlider("CameraFocus", p, {160, -125}, {420, 36}, 1.0f, 40.0f, kMenuFocusDistance);
  auto& sliders = focus.gameObject().AddComponent<Sliders>();
  focus.onValueChanged.AddOperation(&sliders, "Focus");
  // The race controls: hand, size and opacity, one press a step.
  auto& hud = panel.AddComponent<HudSettingsMenu>();
  auto label = [](engine::Button& b) { return b.transform().Find("Text")->gameObject().GetComponent<engine::Text>(); };
  hud.handLabel = label(Bound(&hud, "Hand", p, "RIGHT-HANDED", "ToggleHand", {-330, -170}, {300, 64}));
  hud.sizeLabel = label(Bound(&hud, "ButtonSize", p, "BUTTONS 100%", "NextSize", {0, -170}, {300, 64}));
  hud.opacityLabel = label(Bound(&hud, "Opacity", p, "OPACITY 35%", "NextOpacity", {330, -170}, {300, 64}));
  Bound(&menu, "Back", p, "BACK", "SettingsBack", {0, -250}, {260, 64});
  menu.Settings_Menu = &panel;
  panel.SetActive(false);
}

void QuitPanel(MenuScript& menu, Transform& canvas) {
  GameObject& panel = Panel("QuitOption", canvas, "QUIT THE GAME?");
  Bound(&menu, "Yes", panel.transform(), "YES", "YesButton", {-170, -20}, {260, 72});
  Bound(&menu, "No", panel.transform(), "NO", "NoButton", {170, -20}, {260, 72});
  menu.QuitOption = &panel;
  panel.SetActive(false);
}

void PolicyPanel(MenuScript& menu, Transform& canvas) {
  GameObject& panel = Panel("PolicyPanel", canvas, "PRIVACY POLICY");
  ui::CreateText("Body", panel.transform(),
                 "We use ads and anonymous analytics to keep the game free. Read the policy for details.", {0, 80},
                 {1000, 120}, 30)
      .raycastTarget = false;
  Bound(&menu, "Accept", panel.transform(), "ACCEPT", "AcceptMenu", {-170, -120}, {280, 72});
  Bound(&menu, "Visit", panel.transform(), "READ POLICY", "VisitWeb", {170, -120}, {280, 72});
  menu.PolicyPanel = &panel;
  panel.SetActive(false);
}
}  // namespace

void BuildMainMenuScene(engine::Scene&) {
  Camera();
  BuildMenuBackdrop();
  SoundService();
  GameObject::Create("QualitySetting").AddComponent<QualitySetting>();

  Transform& canvas = Canvas();
  auto& menu = canvas.gameObject().AddComponent<MenuScript>();
  auto& locks = canvas.gameObject().AddComponent<MainMenuCanvas>();
  menu.BGMSound = &Music();

  GameObject& picture = Empty("MainMenuImage", canvas);
  // Tinted glass over the 3D backdrop, so the panels read on it.
  picture.AddComponent<engine::Image>().color = {kBackdrop.r, kBackdrop.g, kBackdrop.b, 0.3f};
  menu.MainMenuImage = &picture;

  StartPanel(menu, canvas);
  LevelPanel(menu, locks, canvas);
  SettingsPanel(menu, canvas);
  QuitPanel(menu, canvas);
  PolicyPanel(menu, canvas);
  BuildMainMenuOffers(canvas);
  AddMoreGames(canvas, menu.Starting->transform());
  AddMainMenuEffects(menu);
}

}  // namespace game

// The race interface: the HUD, the countdown, the driving controls, the pause and result
// panels with their buttons bound to the race controller by name, and the screens the
// other race components drive (finishing places, wrong way, race timer, loading).
#include <string>

#include "menus/loading_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/touch_button.h"
#include "race/countdown_beeps.h"
#include "race/play.h"
#include "scenes/race_scene_parts.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

constexpr Color kPanelShade{0.0f, 0.0f, 0.0f, 0.7f};
constexpr Color kHudText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kAccent{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Color kControl{1.0f, 1.0f, 1.0f, 0.35f};

engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, Vector2 at, Vector2 size,
                    int fontSize, const Color& colour = kHudText) {
  return ui::CreateLabel(name, parent, text, at, size, fontSize, colour);
}

GameObject& Bound(play& p, const std::string& name, Transform& parent, const std::string& label, const char* operation,
                  Vector2 at, Vector2 size = {260, 64}) {
  engine::Button& b = ui::CreateButton(name, parent, label, at, size);
  b.onClick.AddOperation(&p, operation);
  return b.gameObject();
}

// A full-screen panel with a shade and a title; hidden until its moment comes.
GameObject& Panel(const std::string& name, Transform& canvas, const std::string& title) {
  GameObject& panel = ui::CreatePanel(name, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  GameObject& shade = ui::CreatePanel("Shade", panel.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  shade.AddComponent<engine::Image>().color = kPanelShade;  // blocks the race's controls beneath
  Label("Title", panel.transform(), title, {0, 220}, {800, 90}, 64, kAccent);
  panel.SetActive(false);
  return panel;
}

// Panels that slide by a few local units: their holder is scaled up so that one local unit
// is kSlideUnit canvas units, and the panel scaled back down so it draws at its own size.
constexpr float kSlideUnit = 60.0f;
GameObject& SlidingPanel(const std::string& name, Transform& canvas, float localY, Vector2 size) {
  GameObject& holder = ui::CreatePanel(name + "Holder", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
  holder.transform().SetLocalScale({kSlideUnit, kSlideUnit, 1});
  GameObject& panel = ui::CreatePanel(name, holder.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, localY}, size).gameObject();
  panel.transform().SetLocalScale({1 / kSlideUnit, 1 / kSlideUnit, 1});
  return panel;
}

// An on-screen control the player holds; its behaviour comes from the controls' components.
GameObject& Control(const std::string& name, Transform& parent, const std::string& label, Vector2 at, Vector2 size) {
  engine::Image& img = ui::CreateImage(name, parent, at, size, kControl);
  Label("Text", img.transform(), label, {0, 0}, size, 28);
  return img.gameObject();
}

void BuildHud(RaceSceneParts& parts, Transform& canvas) {
  play& p = *parts.controller;
  GameObject& hud = ui::CreatePanel("GameUII", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  Transform& h = hud.transform();
  Label("PosCaption", h, "POS", {-560, 320}, {120, 36}, 26, kAccent);
  p.posText = &Label("posText", h, "1", {-570, 278}, {80, 60}, 54);
  Label("PosSlash", h, "/", {-525, 272}, {30, 50}, 36);
  Label("TPos", h, "4", {-495, 272}, {60, 50}, 36);
  Label("LapCaption", h, "LAP", {-380, 320}, {120, 36}, 26, kAccent);
  // The lap label is found by name too ("CurrLap") by the finish line rules.
  p.CurrentLapps = &Label("CurrLap", h, "1", {-390, 278}, {80, 60}, 54);
  Label("LapSlash", h, "/", {-345, 272}, {30, 50}, 36);
  p.TotalLappp = &Label("TotalLappp", h, "1", {-315, 272}, {60, 50}, 36);
  p.GameUII = &hud;

  // The race timer's count and its five-second panel.
  engine::Image& timerPanel = ui::CreateImage("AdTimerTextBG", canvas, {0, 320}, {150, 60}, kPanelShade);
  timerPanel.gameObject().SetActive(false);
  parts.raceTimerPanel = &timerPanel.gameObject();
  parts.raceTimerLabel = &Label("AdTimerText", canvas, "50", {0, 320}, {150, 60}, 40).gameObject();

  engine::Image& startBg = ui::CreateImage("StartBG", canvas, {0, 170}, {700, 70}, kPanelShade);
  startBg.raycastTarget = false;
  startBg.gameObject().SetActive(false);
  p.StartText = &Label("StartText", startBg.transform(), "Race to the finish", {0, 0}, {680, 60}, 36);
  p.StartBG = &startBg.gameObject();
  p.StartLevel = {"Finish in the top three to win", "Finish in the top two to win", "Only first place wins"};
}

void BuildCountdown(RaceSceneParts& parts, Transform& canvas) {
  GameObject& countdown = ui::CreatePanel("321", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {300, 200}).gameObject();
  const char* steps[] = {"3", "2", "1", "GO!"};
  for (int i = 0; i < 4; ++i) {
    engine::Text& t = Label(steps[i], countdown.transform(), steps[i], {0, 0}, {300, 200}, 150, kAccent);
    t.gameObject().SetActive(i == 0);  // the intro steps through them
  }
  countdown.AddComponent<CountdownBeeps>();
  parts.countdown = &countdown;
}

void BuildControls(RaceSceneParts& parts, Transform& canvas) {
  play& p = *parts.controller;
  GameObject& controls = ui::CreatePanel("ControllerButtons", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  Transform& c = controls.transform();
  Control("Left", c, "<", {-540, -250}, {150, 150});
  Control("Right", c, ">", {-370, -250}, {150, 150});
  Control("Brake", c, "BRAKE", {370, -260}, {160, 130});
  Control("Gas", c, "GAS", {545, -240}, {170, 170});
  // One pair of kick controls per bike that kicks; the first pair shows unless the choice
  // of kick controls says otherwise.
  for (size_t bike = 1; bike <= 3; ++bike) {
    for (const char* side : {"Left", "Right"}) {
      std::string name = "Kick";
      name += side;
      name += std::to_string(bike);
      engine::Button& kick = ui::CreateButton(name, c, std::string(side) == "Left" ? "KICK <" : "KICK >",
                                              {std::string(side) == "Left" ? -455.0f : 455.0f, -70}, {170, 80});
      kick.gameObject().SetActive(bike == 1);
      parts.kickButtons.push_back(&kick.gameObject());
    }
  }
  p.BikeControls = &controls;
  parts.controls = &controls;

  // Speed, gear, revs and shift bar of the player's bike.
  GameObject& gauge = ui::CreatePanel("BikeUI", c, {1, 0}, {1, 0}, {-150, 200}, {220, 140}).gameObject();
  engine::Image& dial = ui::CreateImage("Tachometer", gauge.transform(), {0, 0}, {140, 140}, {0, 0, 0, 0.5f});
  dial.raycastTarget = false;
  engine::Image& needle = ui::CreateImage("Needle", dial.transform(), {0, 0}, {6, 60}, {1, 0.2f, 0.1f, 1});
  needle.raycastTarget = false;
  engine::Image& bar = ui::CreateImage("ShiftBar", gauge.transform(), {0, -85}, {200, 12}, kAccent);
  bar.raycastTarget = false;
  Label("Speed", gauge.transform(), "0", {0, -20}, {120, 50}, 40);
  Label("Gear", gauge.transform(), "N", {0, 30}, {60, 40}, 30);
  parts.speedometers.push_back(&gauge);

  // Held, the race camera looks back.
  GameObject& lookBack = Control("LookBack", c, "BACK", {-455, 30}, {120, 60});
  lookBack.AddComponent<engine::TouchButton>();

  p.PAUSEBUTTON = &Bound(p, "PAUSEBUTTON", canvas, "II", "PauseGame", {580, 320}, {80, 64});
  p.resetbtn = &Bound(p, "resetbtn", canvas, "RESET", "ResetBtn", {470, 320}, {120, 64});
  if (parts.mainCamera)
    if (auto* follow = parts.mainCamera->GetComponent<engine::BikeCamera>()) {
      follow->pauseButton = p.PAUSEBUTTON;
      follow->lookBackButton = &lookBack;
    }
}

void BuildPanels(RaceSceneParts& parts, Transform& canvas) {
  play& p = *parts.controller;
  p.PausePanel = &Panel("PausePanel", canvas, "PAUSED");
  Transform& pause = p.PausePanel->transform();
  p.resumessss = &Bound(p, "Resume", pause, "RESUME", "ResumeGame", {0, 80});
  p.restartttts = &Bound(p, "Restart", pause, "RESTART", "ReplayLevel", {0, 0});
  p.Menu1 = &Bound(p, "Menu", pause, "MENU", "Menu", {0, -80});

  p.LevelCompleted = &Panel("LevelCompleted", canvas, "LEVEL COMPLETE");
  Transform& won = p.LevelCompleted->transform();
  p.nxtlvl = &Bound(p, "Next", won, "NEXT LEVEL", "PlayNextLevel", {0, 80});
  p.Plyagn = &Bound(p, "PlayAgain", won, "PLAY AGAIN", "PlayThisLevel", {0, 0});
  p.menu2 = &Bound(p, "Menu", won, "MENU", "Menu", {0, -80});
  p.rateusssl = &Bound(p, "RateUs", won, "RATE US", "RateUs", {0, -160});

  p.LevelFailPanel = &Panel("LevelFailPanel", canvas, "LEVEL FAILED");
  Transform& lost = p.LevelFailPanel->transform();
  p.FailRestart = &Bound(p, "Retry", lost, "RETRY", "ReplayLevel", {0, 80});
  engine::Button& skip = ui::CreateButton("SkipLevel", lost, "SKIP LEVEL", {0, 0}, {260, 64});
  p.menu3 = &Bound(p, "Menu", lost, "MENU", "Menu", {0, -80});

  // Winning the last level keeps it as the current level: playing again races it again.
  p.GameCompleted = &Panel("GameCompleted", canvas, "GAME COMPLETED");
  Transform& done = p.GameCompleted->transform();
  p.playagnlast = &Bound(p, "PlayAgain", done, "PLAY AGAIN", "ReplayLevel", {0, 40});
  p.menu4 = &Bound(p, "Menu", done, "MENU", "Menu", {0, -40});

  // The skip offer: a full-screen ad, then the skip (the offer's own component runs the
  // ad button); and its no-network notice.
  GameObject& offer = Panel("WatchAdPanelSKIP", canvas, "SKIP THIS LEVEL?");
  ui::CreateButton("WatchAd", offer.transform(), "WATCH AD", {0, 40}, {260, 64});
  engine::Button& closeOffer = ui::CreateButton("Close", offer.transform(), "NO THANKS", {0, -40}, {260, 64});
  parts.skipOffer = &offer;
  GameObject& noNet = Panel("NoNetPanelSKIP", canvas, "NO INTERNET CONNECTION");
  engine::Button& closeNoNet = ui::CreateButton("Close", noNet.transform(), "OK", {0, -40}, {260, 64});
  parts.noNetPanel = &noNet;
  GameObject* offerPanel = &offer;
  GameObject* noNetPanel = &noNet;
  skip.onClick.AddListener([offerPanel] { offerPanel->SetActive(true); });
  closeOffer.onClick.AddListener([offerPanel] { offerPanel->SetActive(false); });
  closeNoNet.onClick.AddListener([noNetPanel] { noNetPanel->SetActive(false); });

  // The race-end rate-us panel waits above the screen (local y 10) and slides down to 0.
  GameObject& rate = SlidingPanel("RateUsScreen", canvas, 10, {640, 360});
  rate.AddComponent<engine::Image>().color = kPanelShade;
  Label("Title", rate.transform(), "ENJOYING THE RACE?", {0, 110}, {600, 60}, 40, kAccent);
  Bound(p, "Rate", rate.transform(), "RATE US", "RateUs", {0, 10});
  Bound(p, "NoThanks", rate.transform(), "NO THANKS", "NoThanks", {0, -80});

  // The rate-us prompt of the race scene (its own component runs it).
  GameObject& prompt = Panel("rateUsPopUp", canvas, "RATE THIS GAME");
  ui::CreateButton("Rate", prompt.transform(), "RATE", {0, 40}, {260, 64});
  ui::CreateButton("Later", prompt.transform(), "LATER", {0, -40}, {260, 64});
  parts.rateUsPopup = &prompt;

  // The level briefing slides up to local y 15 when a level is started from it; this race
  // starts from its countdown, so the briefing waits up there already.
  GameObject& briefing = SlidingPanel("level_task_screen", canvas, 15, {640, 200});
  briefing.AddComponent<engine::Image>().color = kPanelShade;
  Label("Text", briefing.transform(), "Beat the riders ahead", {0, 0}, {600, 80}, 40);
}

void BuildResultDisplays(RaceSceneParts& parts, Transform& canvas) {
  GameObject& places = ui::CreatePanel("Positions", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 200}).gameObject();
  const char* names[] = {"1st", "2nd", "3rd", "4th"};
  for (const char* n : names) {
    engine::Text& t = Label(n, places.transform(), std::string(n) + " PLACE", {0, 0}, {600, 200}, 110, kAccent);
    t.gameObject().SetActive(false);
  }
  parts.positions = &places;

  engine::Text& wrong = Label("WrongWay", canvas, "WRONG WAY!", {0, 120}, {700, 100}, 72, {1, 0.15f, 0.1f, 1});
  wrong.gameObject().SetActive(false);
  parts.wrongWayText = &wrong.gameObject();
}

void BuildLoadingPanel(RaceSceneParts& parts, Transform& canvas) {
  play& p = *parts.controller;
  GameObject& loading = ui::CreatePanel("loadingpanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  loading.AddComponent<engine::Image>().color = {0.05f, 0.05f, 0.08f, 1};
  Label("Title", loading.transform(), "LOADING", {0, 120}, {600, 90}, 64, kAccent);
  engine::Image& track = ui::CreateImage("BarBack", loading.transform(), {0, -200}, {800, 30}, {0.2f, 0.2f, 0.2f, 1});
  track.raycastTarget = false;
  engine::Image& fill = ui::CreateImage("Filling", loading.transform(), {0, -200}, {800, 30}, kAccent);
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.SetFillAmount(0);
  fill.raycastTarget = false;
  GameObject& online = ui::CreatePanel("LoadingAD", loading.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  Label("Text", online.transform(), "Loading... an ad may show", {0, -140}, {800, 50}, 32);
  online.SetActive(false);
  GameObject& offline = ui::CreatePanel("Loading", loading.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  Label("Text", offline.transform(), "Loading...", {0, -140}, {800, 50}, 32);
  offline.SetActive(false);
  // The way back to the main menu once the menu button has opened the panel.
  auto& screen = loading.AddComponent<LoadingScreen>();
  screen.filling = &fill.gameObject();
  screen.LoadingAD = &online;
  screen.Loading = &offline;
  loading.SetActive(false);
  p.loadingpanel = &loading;
}

void BuildFade(RaceSceneParts& parts, Transform& canvas) {
  engine::Image& fade =
      ui::CreatePanel("fadeImg", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject().AddComponent<engine::Image>();
  fade.color = {1, 1, 1, 0};
  fade.raycastTarget = false;
  fade.gameObject().SetActive(false);
  parts.controller->fadeImg = &fade.gameObject();
}

}  // namespace

void BuildRaceInterface(RaceSceneParts& parts) {
  engine::Canvas& canvas = ui::CreateCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1280, 720};
  scaler.matchWidthOrHeight = 0.5f;
  Transform& c = canvas.transform();
  parts.canvas = &c;

  BuildHud(parts, c);
  BuildCountdown(parts, c);
  BuildControls(parts, c);
  BuildResultDisplays(parts, c);
  BuildPanels(parts, c);
  BuildLoadingPanel(parts, c);
  BuildFade(parts, c);  // over everything
}

}  // namespace game

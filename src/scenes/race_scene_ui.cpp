// The race interface: the HUD, the countdown, the driving controls, the pause and result
// panels with their buttons bound to the race controller by name, and the screens the
// other race components drive (finishing places, wrong way, race timer, loading).
#include <string>

#include "menus/back_key.h"
#include "menus/loading_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fade_out.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mirrored_layout.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_rail.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/viewport_frame.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/touch_button.h"
#include "race/countdown_beeps.h"
#include "race/play.h"
#include "race/result_place.h"
#include "scenes/race_scene_parts.h"
#include "scenes/race_scene_ui_hud.h"
#include "scenes/track_data.h"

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

// The HUD is laid out for a safe area this many canvas units wide; narrower screens (a
// phone held upright) shrink it as a whole about the corners, so nothing meets.
constexpr float kHudWidth = 1160;
constexpr float kHudUprightWidth = 780;  // the gauge above the thumbs instead of between them
constexpr float kTopUprightWidth = 920;  // the top row: position and lap, time, pause and reset

// Keeps an element in its corner of the safe area, shrinking with the HUD's top row.
void TopCorner(GameObject& o) {
  auto& anchor = o.AddComponent<engine::SafeAnchor>();
  anchor.fitWidth = kHudWidth;
  anchor.uprightFitWidth = kTopUprightWidth;
}

// Places an element by its anchor point in the parent (a corner or edge), the position
// counted from there, and the pivot at its centre.
engine::RectTransform& Anchor(GameObject& o, Vector2 anchor, Vector2 at) {
  auto& rt = *o.GetComponent<engine::RectTransform>();
  rt.Set(anchor, anchor, at, rt.sizeDelta());
  return rt;
}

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
// Its title and buttons are laid out in the part of the screen the ads leave free.
GameObject& Panel(const std::string& name, Transform& canvas, const std::string& title) {
  GameObject& panel = ui::CreatePanel(name, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  GameObject& shade = ui::CreatePanel("Shade", panel.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  shade.AddComponent<engine::Image>().color = kPanelShade;  // blocks the race's controls beneath
  Label("Title", panel.transform(), title, {0, 220}, {640, 90}, 64, kAccent);
  auto& flow = panel.AddComponent<engine::FlowLayout>();
  flow.columns = 1;
  flow.maxColumns = 4;
  panel.SetActive(false);
  return panel;
}

// A won race's panel says the place it was won in, under its title.
void PlaceCaption(GameObject& panel) {
  Label("Place", panel.transform(), "", {0, 160}, {600, 70}, 48).gameObject().SetActive(false);
  panel.AddComponent<ResultPlace>();
}

// Panels that slide by a few local units (in at 0, parked at localY): their holder's rail
// sizes its unit so a parked panel is off every screen, and the panel covers the screen.
GameObject& SlidingPanel(const std::string& name, Transform& canvas, float localY) {
  GameObject& holder = ui::CreatePanel(name + "Holder", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
  holder.AddComponent<engine::SlideRail>().offScreenAt = 10;
  GameObject& panel = ui::CreatePanel(name, holder.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, localY}, {1280, 720}).gameObject();
  panel.AddComponent<engine::Image>().color = kPanelShade;
  auto& flow = panel.AddComponent<engine::FlowLayout>();
  flow.columns = 1;
  flow.maxColumns = 2;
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
  // Position and lap at the top left, inside the safe area.
  GameObject& hud = ui::CreatePanel("GameUII", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  auto& top = hud.AddComponent<engine::SafeArea>();
  top.fitWidth = kHudWidth;
  top.uprightFitWidth = kTopUprightWidth;
  Transform& h = hud.transform();
  const Vector2 topLeft{0, 1};
  Anchor(Label("PosCaption", h, "POS", {}, {120, 36}, 26, kAccent).gameObject(), topLeft, {70, -24});
  p.posText = &Label("posText", h, "1", {}, {80, 60}, 54);
  Anchor(p.posText->gameObject(), topLeft, {60, -70});
  Anchor(Label("PosSlash", h, "/", {}, {30, 50}, 36).gameObject(), topLeft, {105, -76});
  Anchor(Label("TPos", h, "4", {}, {60, 50}, 36).gameObject(), topLeft, {135, -76});
  Anchor(Label("LapCaption", h, "LAP", {}, {120, 36}, 26, kAccent).gameObject(), topLeft, {250, -24});
  // The lap label is found by name too ("CurrLap") by the finish line rules.
  p.CurrentLapps = &Label("CurrLap", h, "1", {}, {80, 60}, 54);
  Anchor(p.CurrentLapps->gameObject(), topLeft, {240, -70});
  Anchor(Label("LapSlash", h, "/", {}, {30, 50}, 36).gameObject(), topLeft, {285, -76});
  p.TotalLappp = &Label("TotalLappp", h, "1", {}, {60, 50}, 36);
  Anchor(p.TotalLappp->gameObject(), topLeft, {315, -76});
  // Our own race time, labelled, at the top centre.
  Anchor(Label("TimeCaption", h, "TIME", {}, {160, 30}, 22, kAccent).gameObject(), {0.5f, 1}, {0, -22});
  engine::Text& clock = Label("RaceTime", h, "0:00.0", {}, {220, 50}, 40);
  Anchor(clock.gameObject(), {0.5f, 1}, {0, -60});
  clock.gameObject().AddComponent<RaceClock>();
  // The track's mini-map draws here, under the pause and reset buttons and the ad countdown
  // (an empty frame: the map is drawn beneath the interface).
  GameObject& map = ui::CreatePanel("MapFrame", h, {1, 1}, {1, 1}, {-120, -215},
                                   {TrackMapCamera::kFrameWidth, TrackMapCamera::kFrameHeight}).gameObject();
  map.AddComponent<engine::ViewportFrame>().cameraName = "MapCam";

  // The race timer counts down to the next ad break: small and said for what it is, under
  // the pause and reset buttons at the top right, with its five-second panel behind it. It is
  // part of the HUD, so it goes with it when a result panel comes up.
  engine::Image& timerPanel = ui::CreateImage("AdTimerTextBG", h, {}, {236, 40}, kPanelShade);
  timerPanel.raycastTarget = false;
  Anchor(timerPanel.gameObject(), {1, 1}, {-128, -104});
  timerPanel.gameObject().SetActive(false);
  parts.raceTimerPanel = &timerPanel.gameObject();
  engine::Text& count = Label("AdTimerText", h, "50", {}, {60, 36}, 26);
  Anchor(count.gameObject(), {1, 1}, {-40, -104});
  Label("Caption", count.transform(), "AD BREAK IN", {-100, 0}, {150, 30}, 18, kAccent);
  parts.raceTimerLabel = &count.gameObject();
  p.GameUII = &hud;

  engine::Image& startBg = ui::CreateImage("StartBG", canvas, {0, 200}, {700, 70}, kPanelShade);
  startBg.raycastTarget = false;
  startBg.gameObject().SetActive(false);
  p.StartText = &Label("StartText", startBg.transform(), "Race to the finish", {0, 0}, {680, 60}, 36);
  startBg.gameObject().AddComponent<engine::FadeOut>();  // the goal said, it makes way for the race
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
  // Steering under the left thumb, gas and brake under the right, each kick just above its
  // thumb; a left-handed player gets the mirror image (MirroredLayout).
  GameObject& controls = ui::CreatePanel("ControllerButtons", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  auto& area = controls.AddComponent<engine::SafeArea>();
  area.fitWidth = kHudWidth;
  area.uprightFitWidth = kHudUprightWidth;
  auto& settings = controls.AddComponent<HudSettings>();
  settings.area = &area;
  settings.mirror = &controls.AddComponent<engine::MirroredLayout>();
  Transform& c = controls.transform();
  const Vector2 bottomLeft{0, 0}, bottomRight{1, 0};
  auto held = [&settings](GameObject& o) -> GameObject& {
    settings.controls.push_back(o.GetComponent<engine::Image>());
    return o;
  };
  Anchor(held(Control("Left", c, "<", {}, {150, 150})), bottomLeft, {95, 95});
  Anchor(held(Control("Right", c, ">", {}, {150, 150})), bottomLeft, {265, 95});
  Anchor(held(Control("Brake", c, "BRAKE", {}, {150, 130})), bottomRight, {-265, 85});
  Anchor(held(Control("Gas", c, "GAS", {}, {170, 170})), bottomRight, {-95, 105});
  // One pair of kick controls per bike that kicks; the first pair shows unless the choice
  // of kick controls says otherwise.
  for (size_t bike = 1; bike <= 3; ++bike) {
    for (const char* side : {"Left", "Right"}) {
      std::string name = "Kick";
      name += side;
      name += std::to_string(bike);
      const bool left = std::string(side) == "Left";
      engine::Button& kick = ui::CreateButton(name, c, left ? "KICK <" : "KICK >", {}, {170, 80});
      Anchor(kick.gameObject(), left ? bottomLeft : bottomRight, left ? Vector2{180, 245} : Vector2{-180, 260});
      kick.gameObject().SetActive(bike == 1);
      parts.kickButtons.push_back(&kick.gameObject());
    }
  }
  p.BikeControls = &controls;
  parts.controls = &controls;

  // Speed, gear, revs and shift bar of the player's bike.
  // Between the thumbs, clear of every button.
  GameObject& gauge = ui::CreatePanel("BikeUI", c, {0.5f, 0}, {0.5f, 0}, {0, 90}, {220, 150}).gameObject();
  // Held upright, above the thumbs: the controls then need less width and stay large.
  auto& upright = gauge.AddComponent<engine::UprightPlacement>();
  upright.anchor = {0.5f, 0};
  upright.position = {0, 410};
  engine::Image& dial = ui::CreateImage("Tachometer", gauge.transform(), {0, 0}, {140, 140}, {0, 0, 0, 0.5f});
  dial.raycastTarget = false;
  engine::Image& needle = ui::CreateImage("Needle", dial.transform(), {0, 0}, {6, 60}, {1, 0.2f, 0.1f, 1});
  needle.raycastTarget = false;
  engine::Image& bar = ui::CreateImage("ShiftBar", gauge.transform(), {0, 70}, {200, 10}, kAccent);
  bar.raycastTarget = false;
  Label("Speed", gauge.transform(), "0", {0, -20}, {120, 50}, 40);
  Label("Unit", gauge.transform(), "km/h", {0, -56}, {120, 24}, 18, kAccent);
  Label("Gear", gauge.transform(), "N", {0, 30}, {60, 40}, 30);
  parts.speedometers.push_back(&gauge);

  // Held, the race camera looks back.
  GameObject& lookBack = held(Control("LookBack", c, "LOOK", {}, {100, 70}));
  Anchor(lookBack, bottomRight, {-380, 260});
  lookBack.AddComponent<engine::TouchButton>();

  p.PAUSEBUTTON = &Bound(p, "PAUSEBUTTON", canvas, "II", "PauseGame", {}, {80, 64});
  TopCorner(Anchor(*p.PAUSEBUTTON, {1, 1}, {-50, -42}).gameObject());
  p.resetbtn = &Bound(p, "resetbtn", canvas, "RESET", "ResetBtn", {}, {120, 64});
  TopCorner(Anchor(*p.resetbtn, {1, 1}, {-170, -42}).gameObject());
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
  PlaceCaption(*p.LevelCompleted);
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
  PlaceCaption(*p.GameCompleted);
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
  GameObject& rate = SlidingPanel("RateUsScreen", canvas, 10);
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
  GameObject& briefing = SlidingPanel("level_task_screen", canvas, 15);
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

  // Its own place, between the goal caption above and the countdown and places below.
  engine::Text& wrong = Label("WrongWay", canvas, "WRONG WAY!", {0, 115}, {700, 80}, 64, {1, 0.15f, 0.1f, 1});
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

// Back, one screen at a time: a dialog closes, the pause resumes, a result leads to the menu,
// the race pauses.
void BuildBackKey(RaceSceneParts& parts, Transform& canvas) {
  play& p = *parts.controller;
  auto button = [](GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; };
  auto child = [&](GameObject* panel, const char* name) {
    engine::Transform* t = panel ? panel->transform().Find(name) : nullptr;
    return t ? button(&t->gameObject()) : nullptr;
  };
  GameObject* rateScreen = GameObject::Find("RateUsScreen");
  canvas.gameObject().AddComponent<BackKey>().ways = {
      child(parts.rateUsPopup, "Later"), child(parts.noNetPanel, "Close"), child(parts.skipOffer, "Close"),
      child(rateScreen, "NoThanks"),     button(p.resumessss),            button(p.menu2),
      button(p.menu3),                   button(p.menu4),                 button(p.PAUSEBUTTON)};
}

}  // namespace

void BuildRaceInterface(RaceSceneParts& parts) {
  engine::Canvas& canvas = ui::CreateCanvas("Canvas");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithShorterSide;
  scaler.referenceResolution = {1280, 720};
  Transform& c = canvas.transform();
  parts.canvas = &c;

  BuildHud(parts, c);
  BuildCountdown(parts, c);
  BuildControls(parts, c);
  BuildResultDisplays(parts, c);
  BuildPanels(parts, c);
  BuildLoadingPanel(parts, c);
  BuildFade(parts, c);  // over everything
  BuildBackKey(parts, c);
}

}  // namespace game

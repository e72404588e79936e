#include "race/race_fixture.h"

#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/device/device_service.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/sdk/ad_request_log.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "race/time_count.h"
#include "services/ads/velko_ads_network.h"

namespace game::testing {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

Vector3 PlayerStartPosition(int k) { return {10.0f * k, 0.0f, 5.0f}; }
Vector3 RivalStartPosition(int k) { return {10.0f * k, 0.0f, -5.0f}; }
float StartYaw(int k) { return 7.0f * k; }

namespace {

GameObject& Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
  GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  o.SetActive(active);
  return o;
}

engine::Rigidbody& Body(GameObject& o) {
  auto& body = o.AddComponent<engine::Rigidbody>();
  body.useGravity = false;  // no ground in the fixture
  return body;
}

engine::AudioSource& Source(const std::string& name, const char* clip, bool loop) {
  auto& s = Make(name).AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get(clip);
  s.loop = loop;
  s.playOnAwake = false;
  return s;
}

GameObject& Button(play& p, const std::string& name, engine::Transform& parent, const char* operation, Vector2 at) {
  auto& b = engine::ui::CreateButton(name, parent, name, at, {120, 40});
  b.onClick.AddOperation(&p, operation);
  return b.gameObject();
}

engine::Text& Label(const std::string& name, engine::Transform& parent, Vector2 at) {
  return engine::ui::CreateText(name, parent, "", at, {120, 30});
}

GameObject& Panel(const std::string& name, engine::Transform& parent, bool active) {
  auto& rt = engine::ui::CreatePanel(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  rt.gameObject().SetActive(active);
  return rt.gameObject();
}

void BuildInterface(play& p) {
  engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();

  p.GameUII = &Panel("GameUII", canvas, true);
  Label("TPos", p.GameUII->transform(), {300, 300});
  p.posText = &Label("posText", p.GameUII->transform(), {200, 300});
  p.CurrentLapps = &Label("CurrentLapps", p.GameUII->transform(), {100, 300});
  p.TotalLappp = &Label("TotalLappp", p.GameUII->transform(), {0, 300});
  p.StartText = &Label("StartText", p.GameUII->transform(), {0, 200});
  p.StartText->text = "scene caption";
  p.StartBG = &engine::ui::CreateImage("StartBG", canvas, {0, 250}, {200, 40}).gameObject();

  p.BikeControls = &Panel("ControllerButtons", canvas, true);
  p.PAUSEBUTTON = &Button(p, "PAUSEBUTTON", canvas, "PauseGame", {-300, 300});
  p.resetbtn = &Button(p, "resetbtn", canvas, "ResetBtn", {-300, 250});

  p.PausePanel = &Panel("PausePanel", canvas, false);
  p.resumessss = &Button(p, "resumessss", p.PausePanel->transform(), "ResumeGame", {0, 60});
  p.restartttts = &Button(p, "restartttts", p.PausePanel->transform(), "ReplayLevel", {0, 0});
  p.Menu1 = &Button(p, "Menu1", p.PausePanel->transform(), "Menu", {0, -60});

  p.LevelCompleted = &Panel("LevelCompleted", canvas, false);
  p.nxtlvl = &Button(p, "nxtlvl", p.LevelCompleted->transform(), "PlayNextLevel", {0, 60});
  p.Plyagn = &Button(p, "Plyagn", p.LevelCompleted->transform(), "PlayThisLevel", {0, 0});
  p.menu2 = &Button(p, "menu2", p.LevelCompleted->transform(), "Menu", {0, -60});

  p.LevelFailPanel = &Panel("LevelFailPanel", canvas, false);
  p.FailRestart = &Button(p, "FailRestart", p.LevelFailPanel->transform(), "ReplayLevel", {0, 60});
  p.menu3 = &Button(p, "menu3", p.LevelFailPanel->transform(), "Menu", {0, -60});

  p.GameCompleted = &Panel("GameCompleted", canvas, false);
  p.playagnlast = &Button(p, "playagnlast", p.GameCompleted->transform(), "ReplayLevel", {0, 60});
  p.menu4 = &Button(p, "menu4", p.GameCompleted->transform(), "Menu", {0, -60});
  p.rateusssl = &Button(p, "rateusssl", p.GameCompleted->transform(), "RateUs", {0, 0});

  p.loadingpanel = &Panel("loadingpanel", canvas, false);
  auto& rateUs = engine::ui::CreatePanel("RateUsScreen", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {300, 200});
  rateUs.transform().SetLocalPosition({0, 10, 0});
  engine::ui::CreatePanel("level_task_screen", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});

  auto& fade = engine::ui::CreateImage("fadeImg", canvas, {0, 0}, {2000, 2000}, engine::Color(1, 1, 1, 0));
  fade.raycastTarget = false;
  fade.gameObject().SetActive(false);
  p.fadeImg = &fade.gameObject();
}

GameObject& Bike(const std::string& name, bool player) {
  GameObject& bike = Make(name, nullptr, !player);
  Body(bike);
  Make("RotateCam", &bike, false);
  Make("Particles", &bike, false);
  Make("Player", &Make("Main", &bike));
  Make("Icon", &bike);
  if (player) Make("Palvis", &bike);
  return bike;
}

}  // namespace

void BuildRaceFixture(const RaceFixtureOptions& options) {
  if (options.withAdManager) Make("AdManager").AddComponent<VelkoAdsNetwork>().SetEnabled(false);

  // The finish line comes first, so a search for "Icon" finds its marker before the bikes'.
  GameObject& finish = Make("finishPoint");
  finish.SetTag("Finish");
  engine::AddMeshRenderer(Make("FinishModel", &finish), nullptr, nullptr);
  engine::AddMeshRenderer(Make("FinishArch", &finish), nullptr, nullptr);
  for (const char* name : {"Box001", "Box002", "polySurface2", "Icon"}) Make(name, &finish);

  play& p = Make("timer").AddComponent<play>();
  p.finishPoint = &finish;
  p.finishOppo = &Make("finishOppo");
  p.finishOppo->SetTag("Oppo");
  p.finishIcon = &Make("finishIcon");

  for (int i = 1; i <= 4; ++i) {
    GameObject& bike = Bike("Bike" + std::to_string(i), true);
    p.bikes.push_back(&bike);
    p.bikerPalvis.push_back(&bike.transform().Find("Palvis")->gameObject());
  }
  for (int i = 1; i <= 3; ++i) {
    GameObject& rival = Bike("Rival" + std::to_string(i), false);
    rival.AddComponent<engine::VehicleController>();
    rival.AddComponent<engine::AIVehicleController>();
    p.aiBikes.push_back(&rival);
  }

  GameObject& starts = Make("Starts");
  for (int k = 0; k < 6; ++k) {
    GameObject& s = Make("PlayerPos" + std::to_string(k), &starts);
    s.transform().SetPositionAndRotation(PlayerStartPosition(k), engine::Quaternion::Euler(0, StartYaw(k), 0));
    p.PlayerPos.push_back(&s);
  }
  for (int k = 0; k < 18; ++k) {
    GameObject& s = Make("AIPOS" + std::to_string(k), &starts);
    s.transform().SetPositionAndRotation(RivalStartPosition(k), engine::Quaternion::Euler(0, StartYaw(k), 0));
    p.AIPOS.push_back(&s);
  }

  GameObject** tracks[] = {&p.track1, &p.track2, &p.track3, &p.track4, &p.track5, &p.track6, &p.track7};
  for (int i = 0; i < 7; ++i) {
    GameObject& t = Make("track" + std::to_string(i + 1), nullptr, false);
    Make("MapCam", &t, false);
    *tracks[i] = &t;
  }
  p.waypointsContainer = &Make("waypointsContainer", nullptr, false);
  p.waypointsContainer2 = &Make("waypointsContainer2", nullptr, false);
  p.waypointsContainer3 = &Make("waypointsContainer3", nullptr, false);
  p.waypointsContainer4 = &Make("waypointsContainer4", nullptr, false);
  p.waypointsContainer5 = &Make("waypointsContainer5", nullptr, false);
  p.waypointsContainer8 = &Make("waypointsContainer8", nullptr, false);
  p.B1 = &Make("B1", nullptr, false);
  p.B2 = &Make("B2", nullptr, false);
  p.B4 = &Make("B4", nullptr, false);
  p.B5 = &Make("B5", nullptr, false);

  for (int level = 0; level < 15; ++level) {
    GameObject& h = Make("LevelHurdles" + std::to_string(level), nullptr, false);
    Make("P1", &Make("ForFinish", &h));
    Make("Camera", &h);
    Make("Hurdles", &h);
    p.levels_hurdles.push_back(&h);
  }

  GameObject& countdown = Make("321");
  for (const char* step : {"3", "2", "1", "GO"}) Make(step, &countdown, std::string(step) == "3");

  p.BGM = &Source("BGM", "MusicLoop", true);
  p.Clickss = &Source("Clickss", "ClickSound", false);
  p.WrongSound = &Source("WrongSound", "WrongWay", false);
  p.StartLevel = {"Finish in the top three", "Finish in the top two", "Win the race"};

  p.finalCut = &Make("finalCut", nullptr, false);
  p.Cut012 = &Make("Cut012");
  p.Cut6 = &Make("Cut6");
  p.Cut39 = &Make("Cut39");
  p.Cut1713 = &Make("Cut1713");

  BuildInterface(p);
  if (options.withRaceTimer) {
    auto& timer = Make("RaceTimer").AddComponent<TimeCount>();
    timer.AdTimerText = &Make("AdTimerText");
    timer.AdTimerText->AddComponent<engine::Text>();
    timer.AdTimerTextBG = &Make("AdTimerTextBG", nullptr, false);
  }
  if (options.edit) options.edit(p);
}

RaceTest::RaceTest() : prefs_(engine::PrefsStore::InMemory()) {
  engine::PlayerPrefs::SetStore(prefs_.get());
  engine::LogSink::Instance().Clear();
  engine::AudioListener::Reset();
  GameManager::ResetForNewRun();
  auto empty = [](engine::Scene&) { GameObject::Create("SceneRoot"); };
  world.SetBuildList({{"Startup", empty},
                      {"0_MainMenu", empty},
                      {"Garage", empty},
                      {"Loading Screen", empty},
                      {"4_Gamplay", [this](engine::Scene&) { BuildRaceFixture(options); }}});
}

RaceTest::~RaceTest() {
  engine::PlayerPrefs::SetStore(nullptr);
  engine::AudioListener::Reset();
  GameManager::ResetForNewRun();
  engine::Time::timeScale = 1.0f;
}

play& RaceTest::StartRace(int level, int bike) {
  GameManager::currentLevel = level;
  engine::PlayerPrefs::SetInt("thatbike", bike);
  world.LoadScene("4_Gamplay");
  world.Frame();
  startTime_ = engine::Time::time;
  EXPECT_NE(play::playScript, nullptr);
  return *play::playScript;
}

void RaceTest::RunToRaceTime(double seconds) {
  while (raceTime() < seconds - 1e-9) world.Frame();
}

void RaceTest::UseFrameSeconds(double s) { world.simulatedClock()->SetFrameSeconds(s); }

GameObject& RaceTest::Obj(const std::string& path) {
  GameObject* o = world.FindPath(path, true);
  if (!o) throw std::runtime_error("the race scene has no object " + path);  // reported by the test runner
  return *o;
}

size_t RaceTest::AdRequests(std::string_view request) const { return engine::AdRequestLog::Instance().Count(request); }
size_t RaceTest::AnalyticsCount(std::string_view eventId) const { return engine::AnalyticsSdk::Instance().Count(eventId); }
int RaceTest::vibrations() const { return engine::DeviceService::Instance().vibrationCount(); }

}  // namespace game::testing

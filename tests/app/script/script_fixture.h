/*
 * Supplies the scenes, a recording component and the test base class that drives the script parser
 * and runner. The build functions are given to the World by name, and a load command makes it call
 * them. Probe then records what reaches it through buttons, input, pause events or direct calls,
 * for tests to read back through ProbeOf. Every test gets a new store and World, while the game
 * state and static fields are shared by the process and are reset in SetUp.
 */
#pragma once
// Small fixture scenes for the script commands, and a runner that parses and runs a script
// text against them, keeping what it printed.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_parser.h"
#include "app/script/script_runner.h"
#include "platform/audio/audio_source.h"
#include "core/game_manager.h"
#include "platform/core/class_info.h"
#include "platform/core/static_fields.h"
#include "platform/core/log.h"
#include "platform/device/device_service.h"
#include "platform/sdk/ad_request_log.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_factory.h"

namespace app::script::testing {

// A component with one operation of each argument kind and fields of the common types.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  // Counts Hit calls from any source: both Menu buttons and the call command add to the same
  // number.
  int hits = 0;
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  engine::GameObject* target = nullptr;
  // Starts with two values so that its text form, "[1, 2]", can be compared. Scripts can read this
  // field but not set it.
  std::vector<int> laps{1, 2};
  // This, pauses and mouse are not in the class table below; tests read them from C++.
  int escapes = 0;
  std::vector<bool> pauses;

  void Hit() { ++hits; }
  void SetCount(int v) { count = v; }
  void SetSpeed(float v) { speed = v; }
  void SetFlag(bool v) { flag = v; }
  void SetLabel(std::string v) { label = std::move(v); }
  // What game code does that scripts count: ad requests, analytics, log lines, device calls.
  void Ad(std::string op) { engine::AdRequestLog::Record(std::move(op)); }
  void Design(std::string id) { engine::AnalyticsSdk::Instance().AddDesignEvent(id); }
  // As the game's analytics facade sends it: the level as the score.
  void StartLevel(int n) {
    // The empty braces leave the third part of the event out, so level 4 is matched as
    // "progression:start:GamePlay:Level:4".
    engine::AnalyticsSdk::Instance().AddProgressionEvent(engine::ProgressionStatus::Start, "GamePlay", "Level", {}, n);
  }
  void Log(std::string text) { engine::Debug::Log(std::move(text)); }
  void Vibrate() { engine::DeviceService::Instance().Vibrate(); }
  void Open(std::string address) { engine::DeviceService::Instance().OpenURL(address); }
  // Inline gives the program a single copy however many files include this header, so a pointer
  // registered for it refers to the same variable everywhere.
  static inline int level = 0;
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++escapes;
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnMouseDown() override { mouse.push_back("down"); }
  void OnMouseUp() override { mouse.push_back("up"); }
  void Throw() { throw std::runtime_error("boom"); }
  std::vector<std::string> mouse;
};

// The table is built on the first call and then kept. Error messages list operations and fields in
// the order given here, and tests compare the start of those lists, so new entries belong after
// the existing ones.
inline const engine::ClassInfo& Probe::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<Probe>("Probe")
                                            .Op("Hit", &Probe::Hit)
                                            .Op("SetCount", &Probe::SetCount)
                                            .Op("SetSpeed", &Probe::SetSpeed)
                                            .Op("SetFlag", &Probe::SetFlag)
                                            .Op("SetLabel", &Probe::SetLabel)
                                            .Op("Ad", &Probe::Ad)
                                            .Op("Design", &Probe::Design)
                                            .Op("StartLevel", &Probe::StartLevel)
                                            .Op("Log", &Probe::Log)
                                            .Op("Vibrate", &Probe::Vibrate)
                                            .Op("Open", &Probe::Open)
                                            .Op("Throw", &Probe::Throw)
                                            .Field("hits", &Probe::hits)
                                            .Field("count", &Probe::count)
                                            .Field("speed", &Probe::speed)
                                            .Field("flag", &Probe::flag)
                                            .Field("label", &Probe::label)
                                            .Field("target", &Probe::target)
                                            .Field("laps", &Probe::laps);
  return info;
}

// "Menu" (index 0): a canvas with a Play button bound to the Probe on "Game", a hidden pause
// panel with a Resume button, a title text, a looping music source.
// "Race" (index 1): "timer" text, "321" with children "3", "2", "1" (only "3" active) 10 m in
// front of the main camera, and "Behind" 10 m behind it.
inline void BuildMenu(engine::Scene&) {
  auto& game = engine::GameObject::Create("Game");
  auto& probe = game.AddComponent<Probe>();
  engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
  engine::ui::CreateText("Title", canvas, "BIKE RACE", {0, 200}, {400, 60});
  auto& play = engine::ui::CreateButton("Play", canvas, "PLAY", {0, 0}, {200, 80});
  play.onClick.AddOperation(&probe, "Hit");
  auto& panel = engine::ui::CreatePanel("PausePanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& resume = engine::ui::CreateButton("Resume", panel.transform(), "RESUME", {0, -200}, {200, 80});
  resume.onClick.AddOperation(&probe, "Hit");
  // Only the panel is switched off. Resume keeps its own flag on, so it is inactive through its
  // parent and becomes reachable as soon as the panel is shown.
  panel.gameObject().SetActive(false);
  auto& music = engine::GameObject::Create("Music").AddComponent<engine::AudioSource>();
  music.clip = engine::AudioClip::Create("loop", std::vector<float>(4410, 0.1f));
  // Looping keeps the source playing after the 4410 samples have run out, so a test may run frames
  // before it asks.
  music.loop = true;
  music.playOnAwake = true;
}

// Carries a Probe on "321" for mouse events and another on "Game", so ProbeOf works with its
// default path here as it does in Menu.
inline void BuildRace(engine::Scene&) {
  auto& canvas = engine::ui::CreateCanvas("HUD").transform();
  engine::ui::CreateText("timer", canvas, "00:00", {0, 300}, {200, 40});
  auto& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  auto& count = engine::GameObject::Create("321");
  count.transform().SetPosition({0, 0, 10});
  count.AddComponent<Probe>();
  // Same x and y as "321" but on the other side of the camera, so only depth separates the two.
  engine::GameObject::Create("Behind").transform().SetPosition({0, 0, -10});
  for (const char* n : {"3", "2", "1"}) {
    auto& digit = engine::GameObject::Create(n, &count.transform());
    // Wrapped in a string because comparing two char pointers would compare addresses, not text.
    digit.SetActive(std::string(n) == "3");
  }
  engine::GameObject::Create("Game").AddComponent<Probe>();
}

// A scene that moves on at once, as a loading screen does.
class Bouncer : public engine::Component {
  ENGINE_COMPONENT(Bouncer)
 public:
  // Start asks for the next scene, so Bounce is still current after its load and Menu follows
  // within one frame.
  void Start() override { engine::SceneManager::LoadScene("Menu"); }
};
inline const engine::ClassInfo& Bouncer::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<Bouncer>("Bouncer");
  return info;
}
inline void BuildBounce(engine::Scene&) { engine::GameObject::Create("Bouncer").AddComponent<Bouncer>(); }

// Counts and output are filled in only when the script passes both the parser and the check.
struct ScriptResult {
  RunCounts counts;
  std::string output;
  std::optional<ParseError> error;  // a parse or check error: nothing ran
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::GameManager::ResetForNewRun();
    engine::StaticFieldRegistry::ResetAll();
    prefs = engine::PrefsStore::InMemory();
    engine::PlayerPrefs::SetStore(prefs.get());
    world = std::make_unique<engine::World>();
    // The position in this list is the build index, so "load 1" means Race. Bounce is 2, and "load
    // 3" is out of range.
    world->SetBuildList({{"Menu", BuildMenu}, {"Race", BuildRace}, {"Bounce", BuildBounce}});
  }
  void TearDown() override {
    // The world goes first, so components destroyed with it can still use the store. PlayerPrefs
    // holds a plain pointer to a store that the fixture owns, so it is cleared before the fixture
    // is destroyed.
    world.reset();
    engine::PlayerPrefs::SetStore(nullptr);
  }

  // Parses the whole text, checks every command and only then runs, returning at the first stage
  // that reports an error. Each call makes a new runner over the same world, so event counts start
  // again while scenes and fields carry over.
  ScriptResult Run(const std::string& source) {
    ScriptResult r;
    ParsedScript parsed = ParseScript(source);
    if (parsed.error) {
      r.error = parsed.error;
      return r;
    }
    std::ostringstream out;
    ScriptRunner runner(*world, out, "t.scn");
    r.error = runner.Check(parsed.commands);
    if (r.error) return r;
    r.counts = runner.Run(parsed.commands);
    r.output = out.str();
    return r;
  }

  // Finds inactive objects too. The path must exist in the loaded scene and carry a Probe, since
  // neither pointer is checked, and the reference must not be kept across a scene load.
  Probe& ProbeOf(const char* path = "Game") { return *world->FindPath(path, true)->GetComponent<Probe>(); }

  std::unique_ptr<engine::PrefsStore> prefs;
  std::unique_ptr<engine::World> world;
};

}  // namespace app::script::testing

#include <nlohmann/json.hpp>

#include "platform/audio/audio_listener.h"
#include "platform/core/random.h"
#include "platform/core/static_fields.h"
#include "platform/core/time.h"
#include "script_fixture.h"

using namespace app::script;
using namespace app::script::testing;

namespace {
// Runs during static initialisation, so the name is known before any script is checked and 0 is
// recorded as the value ResetAll brings back. The constant exists to give the call a place to run.
const bool kProbeStatics = engine::StaticFieldRegistry::Register("Probe.level", &Probe::level);

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// A scene is matched by name or by build index, so "0" and "Menu" both hold after the first load.
// A bare name such as PausePanel or timer finds an object below a canvas, and slashes walk down
// from the object found.
TEST_F(ScriptTest, PathsReachInactiveObjectsAndChildrenAndSayWhereTheyMiss) {
  ScriptResult r = Run(R"s(load Menu
expect scene Menu
expect scene 0
expect text Title "BIKE RACE"
expect active PausePanel false
expect active Canvas/PausePanel/Resume false
expect text Canvas/PausePanel/Resume/Text "RESUME"
load 1
expect scene Race
expect active 321/3 true
expect active 321/2 false
expect text timer "00:00"
load Bounce
expect scene Bounce
frames 1
expect scene Menu
)s");
  // Every expect line counts once. The last two straddle a scene change: Bounce is still current
  // right after its load, and the single frame runs Bouncer's Start, which leads to Menu.
  EXPECT_EQ(r.counts.passed, 12) << r.output;
  EXPECT_EQ(r.counts.failed, 0) << r.output;

  r = Run(R"s(load Menu
expect active Canvas/Nope true
expect text Nothing "x"
expect active Canvas/PausePanel/Resume true
expect text Game "x"
)s");
  // The four misses end at different steps: a child is missing under a found parent, a name is not
  // found at all, the object is off through its parent, or it is found but has no text component.
  // The message must tell these apart.
  EXPECT_EQ(r.counts.failed, 4);
  EXPECT_TRUE(Has(r.output, "t.scn:2: expect active Canvas/Nope true: expected true, found 'Canvas' has no child named 'Nope'"))
      << r.output;
  EXPECT_TRUE(Has(r.output, "t.scn:3: expect text Nothing \"x\": expected \"x\", found no object named 'Nothing'"));
  EXPECT_TRUE(Has(r.output, "found false (its parent 'Canvas/PausePanel' is inactive)"));
  EXPECT_TRUE(Has(r.output, "'Game' has no Text or TextMesh"));
}

TEST_F(ScriptTest, AFailedExpectationPrintsItsLineWhatWasExpectedAndWhatWasFound) {
  ScriptResult r = Run("load Menu\n\n# the title\nexpect text Title \"BIKE\"  # wrong on purpose\nexpect scene Menu\n");
  EXPECT_EQ(r.counts.passed, 1);
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_EQ(r.output, "t.scn:4: expect text Title \"BIKE\": expected \"BIKE\", found \"BIKE RACE\"\n");
}

// Actions add to failed but never to passed: two bad actions and one good expectation give 1
// passed and 2 failed, and the successful load is not counted.
TEST_F(ScriptTest, AFailedActionCountsAsAFailureAndTheScriptGoesOn) {
  ScriptResult r = Run("load Menu\nclick Nowhere\ncall Game Nothing Hit\nexpect scene Menu\n");
  EXPECT_EQ(r.counts.passed, 1);
  EXPECT_EQ(r.counts.failed, 2);
  EXPECT_TRUE(Has(r.output, "t.scn:2: click Nowhere: no object named 'Nowhere'"));
  EXPECT_TRUE(Has(r.output, "t.scn:3: call Game Nothing Hit: 'Game' has no Nothing (it has: Probe)"));
}

// Hits come from the buttons' onClick binding and not from a direct call, so the count shows what
// the event system delivered. A full click, a press with its release, and a click on the button's
// child text each add one, which makes 3.
TEST_F(ScriptTest, ClicksGoThroughTheEventSystemAndOnlyReachWhatAPlayerCouldTouch) {
  ScriptResult r = Run(R"s(load Menu
click Play
expect field Game Probe hits 1
press Play
release Play
expect field Game Probe hits 2
click Play/Text
expect field Game Probe hits 3
expect clickable Play true
)s");
  EXPECT_EQ(r.counts.failed, 0) << r.output;
  EXPECT_EQ(ProbeOf().hits, 3);

  // Hidden: nothing is delivered. Unclickable: the touch lands but the button does nothing,
  // and the script hears of it.
  r = Run(R"s(click Canvas/PausePanel/Resume
set field Play Button interactable false
expect clickable Play false
click Play
release Resume
)s");
  // No scene was loaded in between, so the count continues from 3. The only pass is the clickable
  // expectation; the hidden button, the disabled button and the release without a press are the
  // three failures.
  EXPECT_EQ(ProbeOf().hits, 3);
  EXPECT_EQ(r.counts.passed, 1);
  EXPECT_EQ(r.counts.failed, 3) << r.output;
  EXPECT_TRUE(Has(r.output, "t.scn:1: click Canvas/PausePanel/Resume: not pressed:")) << r.output;
  EXPECT_TRUE(Has(r.output, "t.scn:4: click Play: 'Play' is not clickable"));
  EXPECT_TRUE(Has(r.output, "t.scn:5: release Resume: not released:"));

  // Showing the panel makes its button reachable.
  world->FindPath("Canvas/PausePanel", true)->SetActive(true);
  // Resume and Play are bound to the same Probe operation, so one click on each takes the count
  // from 3 to 5.
  r = Run("set field Play Button interactable true\nclick Resume\nclick Play\nexpect field Game Probe hits 5\n");
  EXPECT_EQ(r.counts.failed, 0) << r.output;
}

// UI objects are found by the event system, but objects in the scene need a picker that maps a
// screen point to an object. The first script shows that pressing without one is a failure and not
// a silent miss.
TEST_F(ScriptTest, SceneObjectsArePressedAtTheirScreenPointThroughTheObjectPicker) {
  ScriptResult r = Run("load Race\npress 321\n");
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_TRUE(Has(r.output, "'321' is a scene object, and no object picker is installed")) << r.output;

  // A picker that finds whatever object the main camera shows within a few pixels of the point.
  engine::InputSystem::Instance().SetObjectPicker([this](const engine::Vector2& p) -> engine::GameObject* {
    engine::Camera* cam = engine::Camera::main();
    for (const char* name : {"321", "Behind"}) {
      engine::GameObject* o = world->FindPath(name, true);
      engine::Vector3 s = cam->WorldToScreenPoint(o->transform().position());
      // 321 at z 10 and Behind at z -10 both lie on the camera's axis, so x and y alone cannot
      // tell them apart. The test on depth keeps a point behind the camera from matching.
      if (s.z > 0 && std::abs(s.x - p.x) < 3 && std::abs(s.y - p.y) < 3) return o;
    }
    return nullptr;
  });
  r = Run("press 321\nrelease 321\nclick 321\nrelease 321\nclick Behind\n");
  EXPECT_EQ(ProbeOf("321").mouse, (std::vector<std::string>{"down", "up", "down", "up"}));
  EXPECT_EQ(r.counts.failed, 2) << r.output;
  EXPECT_TRUE(Has(r.output, "t.scn:4: release 321: '321' is not pressed"));
  EXPECT_TRUE(Has(r.output, "t.scn:5: click Behind: 'Behind' is behind the main camera"));
}

TEST_F(ScriptTest, AnErrorRaisedByGameCodeStopsTheScriptWithAMessage) {
  ScriptResult r = Run("load Menu\ncall Game Probe Throw\nexpect scene Menu\n");
  EXPECT_EQ(r.counts.passed, 0);
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_EQ(r.output, "t.scn:2: call Game Probe Throw: stopped: the game raised an error: boom\n");
}

// The argument's text is converted to the type the operation takes. SetLabel 12 stores the string
// "12" although it looks like a number, and quotes keep "two words" as one argument.
TEST_F(ScriptTest, CallPassesArgumentsAsAButtonBindingWould) {
  ScriptResult r = Run(R"s(load Menu
call Game Probe SetCount 7
call Game Probe SetSpeed 2.5
call Game Probe SetFlag true
call Game Probe SetLabel "two words"
call Game Probe SetLabel 12
call * Probe Hit
)s");
  EXPECT_EQ(r.counts.failed, 0) << r.output;
  Probe& p = ProbeOf();
  EXPECT_EQ(p.count, 7);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "12");
  // The star stands in for an object path and finds the Probe by its class. Menu has one Probe, on
  // Game, so a single hit is recorded.
  EXPECT_EQ(p.hits, 1);

  struct Case {
    const char* line;
    const char* says;
  };
  const Case errors[] = {
      {"call Game Probe Jump", "Probe has no operation Jump (operations: Hit, SetCount"},
      {"call Game Probe SetCount", "SetCount takes an argument"},
      {"call Game Probe Hit 3", "Hit takes no argument"},
      {"call Game Probe SetCount many", "'many' is not an argument SetCount takes"},
      {"call * Camera Render", "no object in the loaded scenes carries a Camera"},
      {"call Missing/Path Probe Hit", "no object named 'Missing'"},
  };
  // Each line runs as its own script against the Menu scene that is still loaded. No call here may
  // reach the Probe, which is why hits is compared with 1 once more after the loop.
  for (const Case& k : errors) {
    r = Run(k.line);
    EXPECT_EQ(r.counts.failed, 1) << k.line;
    EXPECT_TRUE(Has(r.output, k.says)) << r.output;
  }
  EXPECT_EQ(ProbeOf().hits, 1);
}

// A float is compared at its own precision: 0.3 is stored as roughly 0.300000012 and still equals
// the text 0.3, while 0.30001 is a different float and fails. Object references are written as
// paths, and a list such as laps can be read but not set.
TEST_F(ScriptTest, FieldsAreSetAndComparedThroughTheirTextForms) {
  ScriptResult r = Run(R"s(load Menu
set field Game Probe speed 0.3
expect field Game Probe speed 0.3
expect field Game Probe speed 0.30001
set field Game Probe target Canvas/Title
expect field Game Probe target Canvas/Title
set field Title Text text "GO!"
expect text Title "GO!"
expect field Title Text color "(1, 1, 1, 1)"
expect field Game Probe laps "[1, 2]"
)s");
  EXPECT_EQ(r.counts.passed, 5) << r.output;
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_TRUE(Has(r.output, "t.scn:4: expect field Game Probe speed 0.30001: expected speed = 0.30001, found speed = 0.300000012"))
      << r.output;

  struct Case {
    const char* line;
    const char* says;
  };
  const Case errors[] = {
      {"set field Game Probe laps 3", "Probe.laps cannot be set from a script"},
      {"set field Game Probe count lots", "'lots' is not a value of Probe.count"},
      {"set field Game Probe target Nowhere", "'Nowhere' is not a value of Probe.target"},
      {"set field Game Probe size 3", "Probe has no field size (fields: hits, count, speed"},
      {"expect field Game Probe size 3", "found no such field (fields: hits"},
  };
  for (const Case& k : errors) {
    r = Run(k.line);
    EXPECT_EQ(r.counts.failed, 1) << k.line;
    EXPECT_TRUE(Has(r.output, k.says)) << r.output;
  }
}

// Scripts advance simulated time, so wait 2 moves the engine's clock by two seconds to within one
// frame of 1/60.
TEST_F(ScriptTest, FramesAndWaitsRunTheSimulatedClockAndSeedAppliesAtTheNextLoad) {
  ScriptResult r = Run("load Menu\nframes 30\n");
  double t0 = engine::Time::realtimeSinceStartup;
  r = Run("wait 2\n");
  // A wait ends on a whole frame, so it may run past the requested time by up to a frame. The
  // small extra term absorbs rounding in the summed steps.
  EXPECT_NEAR(engine::Time::realtimeSinceStartup - t0, 2.0, 1.0 / 60 + 1e-6);

  engine::Random::InitState(7);
  int seven = engine::Random::Range(0, 1 << 30);
  // The first draw after seeding with 99 is noted, then the generator is seeded again so that the
  // same draw is pending. If seed 7 took effect at once, or the frame drew a number, the next
  // value would differ.
  engine::Random::InitState(99);
  int ninetyNine = engine::Random::Range(0, 1 << 30);
  engine::Random::InitState(99);
  r = Run("seed 7\nframes 1\n");  // the seed waits for a load
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), ninetyNine);
  r = Run("seed 7\nframes 1\nload Race\n");
  // With a load after it the seed is applied, and nothing has drawn since, so the next draw equals
  // the first one for 7.
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), seven);
  r = Run("expect timescale 1\nexpect timescale 0.01\n");
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_TRUE(Has(r.output, "expect timescale 0.01: expected time scale 0.01, found 1")) << r.output;
}

// Volume is written from C++ as a float before the script starts. Expecting 0 must fail and report
// 0.5 as a decimal, so the stored value is not cut down to an integer for the comparison.
TEST_F(ScriptTest, PrefsActOnTheSettingsStore) {
  prefs->SetFloat("Volume", 0.5f);
  ScriptResult r = Run(R"s(prefs set Coins 250
prefs expect Coins 250
prefs absent levelAt
prefs expect levelAt 1
prefs absent Coins
prefs expect Volume 0
)s");
  EXPECT_EQ(prefs->GetInt("Coins"), 250);
  EXPECT_EQ(r.counts.passed, 2);
  EXPECT_EQ(r.counts.failed, 3);
  EXPECT_TRUE(Has(r.output, "prefs expect levelAt 1: expected levelAt = 1, found no key levelAt")) << r.output;
  EXPECT_TRUE(Has(r.output, "prefs absent Coins: expected no key Coins, found Coins = 250"));
  EXPECT_TRUE(Has(r.output, "found Volume = 0.5 (a decimal)"));
}

// One event of each kind is recorded before the script, and the script must see none of them. An
// expectation with a number wants that exact count; without one, a single match is enough.
TEST_F(ScriptTest, AdsAnalyticsLogAndDeviceAreCountedFromTheStartOfTheScript) {
  engine::AdRequestLog::Record("ShowInterstitial");
  engine::AnalyticsSdk::Instance().AddDesignEvent("level_start");
  engine::Debug::Log("before the script");
  engine::DeviceService::Instance().Vibrate();
  ScriptResult r = Run(R"s(load Menu
expect ad ShowInterstitial 0
expect analytics "level_start" 0
expect no log "before the script"
expect vibrations 0
call Game Probe Ad "ShowInterstitial"
call Game Probe Ad "HideBanner"
call Game Probe Ad "ShowInterstitial"
call Game Probe Design "level_start"
call Game Probe StartLevel 4
call Game Probe Log "Level Number 4"
call Game Probe Vibrate
call Game Probe Open "https://example.com/privacy"
expect ad ShowInterstitial 2
expect ad HideBanner
expect analytics "level_start" 1
expect analytics "progression:start:GamePlay:Level:4" 1
expect analytics "progression:Start:GamePlay:Level:4"
expect analytics "progression:start:GamePlay:Level" 1
expect analytics "progression:start:GamePlay:Level:5" 0
expect log "Level Number 4"
expect vibrations 1
expect opened "https://example.com/privacy"
)s");
  // The StartLevel event matches with its score 4, without any score, and with Start capitalised,
  // but not with score 5.
  EXPECT_EQ(r.counts.failed, 0) << r.output;
  EXPECT_EQ(r.counts.passed, 14);

  // A new run counts from its own start.
  r = Run(R"s(expect ad ShowRewardedAd
expect ad HideBanner 3
expect analytics "progression:complete:GamePlay:Level:4"
expect log "RESET"
expect opened "https://example.com/other"
expect no log "Level"
)s");
  // HideBanner was requested and "Level Number 4" was logged in the previous run, yet neither is
  // seen here. That makes the "expect no log" line the one pass.
  EXPECT_EQ(r.counts.failed, 5);
  EXPECT_EQ(r.counts.passed, 1);
  EXPECT_TRUE(Has(r.output, "expected a ShowRewardedAd request, found 0 (requests so far: none)")) << r.output;
  EXPECT_TRUE(Has(r.output, "expect analytics \"progression:complete:GamePlay:Level:4\": expected an event"));
  EXPECT_TRUE(Has(r.output, "expect log \"RESET\": expected a log line containing \"RESET\", found none in 0 lines"));
}

// Game fields and registered statics live outside the world, so the values set by the script are
// also read straight from C++.
TEST_F(ScriptTest, GameStateAndStaticFields) {
  game::GameManager::ResetForNewRun();
  ScriptResult r = Run(R"s(game set currentLevel 3
game expect currentLevel 3
game set game_over true
game expect game_over true
static set Probe.level 5
static expect Probe.level 5
static expect Probe.level 6
game expect currentLevel 4
)s");
  EXPECT_EQ(r.counts.passed, 3);
  EXPECT_EQ(r.counts.failed, 2);
  EXPECT_EQ(game::GameManager::currentLevel, 3);
  EXPECT_TRUE(game::GameManager::Instance().game_over);
  EXPECT_EQ(Probe::level, 5);
  EXPECT_TRUE(Has(r.output, "static expect Probe.level 6: expected Probe.level = 6, found Probe.level = 5")) << r.output;

  // A text that does not convert is a failed action, and the message names the field that refused
  // it.
  r = Run("game set currentLevel three\nstatic set Probe.level x\n");
  EXPECT_EQ(r.counts.failed, 2);
  EXPECT_TRUE(Has(r.output, "'three' is not a value of GameManager.currentLevel"));
  EXPECT_TRUE(Has(r.output, "'x' is not a value of Probe.level"));
  // These values are shared by the whole process. The reset also shows Probe::level going back to
  // the 0 it had when it was registered.
  game::GameManager::ResetForNewRun();
  engine::StaticFieldRegistry::ResetAll();
  EXPECT_EQ(Probe::level, 0);
}

// Escape goes down, a frame passes, and then it goes up, so Update has a frame in which to see the
// press. That one press must count once.
TEST_F(ScriptTest, AppPauseKeysReachabilityAndSound) {
  ScriptResult r = Run(R"s(load Menu
frames 1
expect playing Music true
app pause
app resume
offline
key escape down
frames 1
key escape up
frames 1
expect listener volume 1
expect listener pause false
expect playing Title true
)s");
  EXPECT_EQ(r.counts.passed, 3) << r.output;
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_TRUE(Has(r.output, "expect playing Title true: expected true, found 'Title' has no AudioSource"));
  Probe& p = ProbeOf();
  EXPECT_EQ(p.pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(p.escapes, 1);
  EXPECT_EQ(engine::DeviceService::Instance().reachability(), engine::NetworkReachability::NotReachable);
  // The offline state is held by the device service, so it lasts beyond the script that set it
  // until another script says online.
  Run("online\n");
  EXPECT_EQ(engine::DeviceService::Instance().reachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  engine::AudioListener::volume = 0.25f;
  r = Run("expect listener volume 0.25\nexpect listener volume 1\n");
  EXPECT_EQ(r.counts.failed, 1);
}

// Scenes, keys, ad profiles and registered fields are known without running anything, so a wrong
// name is reported as an error with its line and not as a failed command.
TEST_F(ScriptTest, CheckRejectsNamesTheWorldDoesNotKnowBeforeAnythingRuns) {
  struct Case {
    const char* source;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"load Menu\nload Garage\n", 2, "no scene 'Garage' in the build list; scenes: 0 \"Menu\", 1 \"Race\""},
      {"load 3\n", 1, "no scene '3'"},
      {"expect scene Garage\n", 1, "no scene 'Garage'"},
      {"key hyperspace down\n", 1, "no key named 'hyperspace'"},
      {"ads generous\n", 1, "no ad profile 'generous'; profiles: "},
      {"static set Nobody.field 1\n", 1, "no static field 'Nobody.field' is registered; known:"},
      {"game set speed 1\n", 1, "the game state has no field 'speed'; fields: currentLevel"},
  };
  for (const Case& k : cases) {
    // The line put in front is a valid command, which is why each expected line is one higher. The
    // check accepts it although no scene is loaded, so object paths are left for the run to
    // resolve.
    ScriptResult r = Run(std::string("call Game Probe Hit\n") + k.source);
    ASSERT_TRUE(r.error) << k.source;
    EXPECT_EQ(r.error->line, k.line + 1);
    EXPECT_TRUE(Has(r.error->message, k.says)) << r.error->message;
    EXPECT_TRUE(r.output.empty());
  }
}

// The dump must stay on one line, hence the single newline. Its "line" value is 5 because dump is
// the fifth command.
TEST_F(ScriptTest, DumpPrintsOneJsonObjectOfTheRunsState) {
  engine::Debug::Log("from before");
  prefs->SetInt("Coins", 40);
  ScriptResult r = Run(R"s(load Menu
call Game Probe Ad "HideBanner"
call Game Probe Design "menu_open"
call Game Probe Log "hello"
dump
)s");
  ASSERT_EQ(r.counts.failed, 0) << r.output;
  ASSERT_FALSE(r.output.empty());
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1);
  auto d = nlohmann::json::parse(r.output);
  EXPECT_EQ(d["line"], 5);
  EXPECT_EQ(d["scene"]["name"], "Menu");
  EXPECT_EQ(d["timeScale"], 1.0);
  EXPECT_EQ(d["listener"]["volume"], 1.0);
  EXPECT_EQ(d["listener"]["pause"], false);
  EXPECT_EQ(d["prefs"]["Coins"], 40);
  EXPECT_EQ(d["ads"], nlohmann::json::array({"HideBanner"}));
  EXPECT_EQ(d["analytics"][0]["id"], "menu_open");
  EXPECT_EQ(d["game"]["currentLevel"], 0);
  EXPECT_EQ(d["game"]["game_over"], false);
  // Both flags stay false if the object is missing from the list, so this also checks that
  // inactive objects are dumped.
  bool sawTitle = false, sawHiddenPanel = false;
  for (const auto& o : d["objects"]) {
    if (o["path"] == "Canvas/Title") sawTitle = o["text"] == "BIKE RACE" && o["active"] == true;
    if (o["path"] == "Canvas/PausePanel") sawHiddenPanel = o["active"] == false;
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawHiddenPanel);
  // This run's lines only.
  ASSERT_FALSE(d["log"].empty());
  // Other lines may come before it, so only the last one is compared. The check above keeps back()
  // from being called on an empty array.
  EXPECT_EQ(d["log"].back()["text"], "hello");
  for (const auto& line : d["log"]) EXPECT_NE(line["text"], "from before");
}

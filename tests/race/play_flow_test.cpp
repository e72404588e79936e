// The race flow: pause and resume, reset, the menu button, the fades and the small steps.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/sdk/ad_request_log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "race/race_fixture.h"
#include "race/time_count.h"

namespace game {
namespace {

using engine::AudioListener;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Time;

float Drag(GameObject* bike) { return bike->GetComponent<engine::Rigidbody>()->drag; }
bool Kinematic(GameObject* bike) { return bike->GetComponent<engine::Rigidbody>()->isKinematic; }
bool Clickable(GameObject* button) { return button->GetComponent<engine::Button>()->interactable; }

class RaceFlow : public testing::RaceTest {
 protected:
  // Runs the race to 4.8 s before the test acts. The fade and briefing tests call StartRace()
  // instead, as they time their steps from the start.
  play& Racing(int level = 0) {
    play& p = StartRace(level);
    RunToRaceTime(4.8);
    return p;
  }
  float FadeAlpha(play& p) { return p.fadeImg->GetComponent<engine::Image>()->color.a; }
};

// The Sounds setting and the listener volume that resuming must bring back for it.
struct PauseCase {
  int sounds;
  float volumeAfterResume;
};

class PauseAndResume : public RaceFlow, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseAndResume, PauseHoldsTheRaceAndResumeReleasesIt) {
  PlayerPrefs::SetInt("Music", 1);
  PlayerPrefs::SetInt("Sounds", GetParam().sounds);
  play& p = Racing();
  // Drops whatever starting the race asked for, because the entries are compared below as a whole
  // and in order.
  engine::AdRequestLog::Instance().Clear();

  p.PauseGame();
  EXPECT_FALSE(TimeCount::instance->timerIsRunning);
  // Time is slowed to a hundredth, not stopped, so waits in game time still run on during a pause,
  // only much more slowly.
  EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  EXPECT_TRUE(AudioListener::pause);
  EXPECT_TRUE(p.BGM->isPlaying());  // the music ignores both
  EXPECT_EQ(p.Clickss->isPlaying(), GetParam().sounds == 1);
  EXPECT_TRUE(p.PausePanel->activeSelf());
  // Rivals and player are held by different means: the rivals by a drag of 100, which resuming
  // sets back to 0.05, and the player's bike by a kinematic body.
  for (GameObject* r : p.aiBikes) EXPECT_FLOAT_EQ(Drag(r), 100.0f);
  EXPECT_TRUE(Kinematic(p.myBike));
  EXPECT_EQ(engine::AdRequestLog::Instance().entries(),
            (std::vector<std::string>{"ShowSecondaryInterstitial", "ShowCustomBanner"}));

  p.ResumeGame();
  EXPECT_TRUE(TimeCount::instance->timerIsRunning);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(AudioListener::pause);
  // Resuming follows the Sounds setting instead of going straight to 1, so a player who turned
  // sounds off doesn't get them back through a pause.
  EXPECT_FLOAT_EQ(AudioListener::volume, GetParam().volumeAfterResume);
  EXPECT_FALSE(p.PausePanel->activeSelf());
  for (GameObject* r : p.aiBikes) EXPECT_FLOAT_EQ(Drag(r), 0.05f);
  EXPECT_FALSE(Kinematic(p.myBike));
  EXPECT_EQ(AdRequests("HideCustomBanner"), 1u);
  // Once paused, the music keeps ignoring the listener's pause for the rest of the race.
  AudioListener::pause = true;
  EXPECT_TRUE(p.BGM->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Sounds, PauseAndResume, ::testing::Values(PauseCase{0, 0.0f}, PauseCase{1, 1.0f}),
                         [](const auto& info) { return "Sounds" + std::to_string(info.param.sounds); });

// The counterpart to the test above: the music ignores the listener's pause only after PauseGame()
// has run, not from the start of the race.
TEST_F(RaceFlow, AnUnpausedRaceLosesItsMusicWhenTheListenerPauses) {
  PlayerPrefs::SetInt("Music", 1);
  play& p = Racing();
  AudioListener::pause = true;
  EXPECT_FALSE(p.BGM->isPlaying());
}

TEST_F(RaceFlow, ButtonFeedbackFollowsTheVibrationSetting) {
  play& p = Racing();
  p.PauseGame();
  p.ResumeGame();
  EXPECT_EQ(vibrations(), 0);
  PlayerPrefs::SetInt("VibrateMode", 1);
  p.PauseGame();
  p.ResumeGame();
  // One for the pause and one for the resume; the first round, before the setting was on, added
  // none.
  EXPECT_EQ(vibrations(), 2);
}

TEST_F(RaceFlow, ResetLiftsAndStraightensTheBikeAndCoolsDown) {
  PlayerPrefs::SetInt("Sounds", 1);
  play& p = Racing();
  // Tilted about all three axes, so the test can tell the heading of 35, which must stay, from
  // pitch and roll, which must go to 0.
  p.myBike->transform().SetPositionAndRotation({5, 2, 3}, engine::Quaternion::Euler(80, 35, 20));
  p.ResetBtn();
  engine::Vector3 at = p.myBike->transform().position();
  // The bike is moved 0.1 along x and lifted by 1: (5, 2, 3) becomes (5.1, 3, 3).
  EXPECT_NEAR(at.x, 5.1f, 1e-4f);
  EXPECT_NEAR(at.y, 3.0f, 1e-4f);
  EXPECT_NEAR(at.z, 3.0f, 1e-4f);
  engine::Vector3 e = p.myBike->transform().eulerAngles();
  EXPECT_NEAR(e.y, 35.0f, 1e-3f);
  // Maps the angle to a range around zero, since a tiny negative tilt may read as nearly 360:
  // 359.9999 + 180 leaves 179.9999 after fmod, and so -0.0001.
  EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
  EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
  EXPECT_TRUE(Logged("RESET"));
  EXPECT_TRUE(p.Clickss->isPlaying());
  EXPECT_FALSE(Clickable(p.resetbtn));
  // The cool-down lasts 1.5 s: the button is still off after 1.45 s and on again after a further
  // 0.1 s.
  RunToRaceTime(raceTime() + 1.45);
  EXPECT_FALSE(Clickable(p.resetbtn));
  RunToRaceTime(raceTime() + 0.1);
  EXPECT_TRUE(Clickable(p.resetbtn));
}

TEST_F(RaceFlow, APauseStretchesTheResetCoolDownAHundredfold) {
  play& p = Racing();
  p.ResetBtn();
  p.PauseGame();
  // The 1.5 s cool-down runs in game time, and at a time scale of 0.01 that takes 150 s of the
  // clock; 140 and 160 lie on either side.
  world.RunFor(140.0);
  EXPECT_FALSE(Clickable(p.resetbtn));
  world.RunFor(20.0);
  EXPECT_TRUE(Clickable(p.resetbtn));
}

TEST_F(RaceFlow, MenuPressedTwiceActsOnce) {
  PlayerPrefs::SetInt("VibrateMode", 1);
  play& p = Racing();
  p.PauseGame();
  int before = vibrations();
  auto& events = engine::EventSystem::Instance();
  // Clicking through the event system respects interactable, which a direct call to the handler
  // would bypass. The assertion makes sure the first press really reaches the button.
  ASSERT_TRUE(events.Click(*p.Menu1));
  EXPECT_EQ(vibrations(), before + 1);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
  for (GameObject* b : p.PanelButtons()) EXPECT_FALSE(Clickable(b)) << b->name();
  events.Click(*p.Menu1);  // unclickable now: the press runs nothing
  EXPECT_EQ(vibrations(), before + 1);

  // Opened by hand so that the menu's loading step has a result panel to close.
  p.LevelCompleted->SetActive(true);
  // Checks at 0.65 s and 0.75 s after the press, on either side of the loading panel's appearance.
  RunToRaceTime(raceTime() + 0.65);
  EXPECT_FALSE(p.loadingpanel->activeSelf());
  RunToRaceTime(raceTime() + 0.1);
  EXPECT_TRUE(p.loadingpanel->activeSelf());
  EXPECT_FALSE(p.LevelCompleted->activeSelf());
  EXPECT_FALSE(p.GameCompleted->activeSelf());
  EXPECT_EQ(world.activeScene().name(), "4_Gamplay");  // the loading panel leaves, not the controller
}

TEST_F(RaceFlow, QuickFadeRisesInFiveStepsAtOnceAndFallsInSix) {
  // Waits end on whole frames, so long frames would blur the step times; at 1 ms the few extra
  // milliseconds added below are enough.
  UseFrameSeconds(0.001);
  play& p = StartRace(0);
  double t0 = raceTime();
  p.SpeedFading();
  EXPECT_TRUE(p.fadeImg->activeSelf());
  EXPECT_EQ(p.tranparancy, 1.0f);  // 0.2 five times: four would be 0.8, six 1.2
  EXPECT_EQ(FadeAlpha(p), 1.0f);
  EXPECT_EQ(p.fadeImg->GetComponent<engine::Image>()->color.r, 1.0f);

  // A hold of 0.15 s, then a step of 0.2 every 0.06 s: after four steps, at 0.39 s, the alpha is 1
  // - 0.8 = 0.2.
  RunToRaceTime(t0 + 0.15 + 4 * 0.06 + 0.004);
  EXPECT_NEAR(FadeAlpha(p), 0.2f, 1e-6f);
  RunToRaceTime(t0 + 0.15 + 5 * 0.06 + 0.004);
  // The fifth step leaves a hair above zero, so a sixth is needed.
  EXPECT_GT(FadeAlpha(p), 0.0f);
  EXPECT_LT(FadeAlpha(p), 1e-7f);
  EXPECT_TRUE(p.fadeImg->activeSelf());
  RunToRaceTime(t0 + 0.15 + 6 * 0.06 + 0.006);
  EXPECT_FALSE(p.fadeImg->activeSelf());
  // Both counters end at their starting values, so the next fade begins clean.
  EXPECT_EQ(p.tranparancy, 0.0f);
  EXPECT_EQ(p.tranparancy1, 1.0f);
  EXPECT_EQ(p.fadeImg->GetComponent<engine::Image>()->color, engine::Color(1, 1, 1, 0));
}

TEST_F(RaceFlow, SlowFadeRisesAndFallsInTenStepsEach) {
  UseFrameSeconds(0.001);
  play& p = StartRace(0);
  double t0 = raceTime();
  p.start_fading();
  // Unlike the quick fade, the rise takes time as well: nine steps of 0.1, one per 0.07 s, reach
  // 0.9 at 0.63 s.
  RunToRaceTime(t0 + 9 * 0.07 + 0.005);
  EXPECT_NEAR(FadeAlpha(p), 0.9f, 1e-5f);
  RunToRaceTime(t0 + 10 * 0.07 + 0.008);
  EXPECT_EQ(p.tranparancy, std::nextafter(1.0f, 2.0f));  // the tenth step gives 1.0000001
  // The rise ends at 0.7 s, 0.3 s of hold follow, and the first step down comes 0.15 s after that,
  // so just before 1.15 s the image is still opaque.
  RunToRaceTime(t0 + 0.7 + 0.3 + 0.15 - 0.003);  // the hold
  EXPECT_GE(FadeAlpha(p), 1.0f);
  // Nine steps down of 0.15 s end at 1.0 + 1.35 = 2.35 s and leave 0.1; the tenth, at 2.5 s,
  // switches the image off.
  RunToRaceTime(t0 + 0.7 + 0.3 + 9 * 0.15 + 0.015);
  EXPECT_NEAR(FadeAlpha(p), 0.1f, 1e-5f);
  EXPECT_TRUE(p.fadeImg->activeSelf());
  RunToRaceTime(t0 + 0.7 + 0.3 + 10 * 0.15 + 0.02);
  EXPECT_FALSE(p.fadeImg->activeSelf());
  EXPECT_EQ(p.tranparancy, 0.0f);
  EXPECT_EQ(p.tranparancy1, 1.0f);
}

TEST_F(RaceFlow, StuckFreezesTimeOnlyWhileTheRaceIsOnAndNotHeld) {
  struct Case {
    bool gameOver;
    bool pressing;
    float timeScale;
  };
  // Time stops only when the race is neither over nor held by pressing; the sound is paused in all
  // three cases.
  for (Case c : {Case{false, false, 0.0f}, Case{true, false, 1.0f}, Case{false, true, 1.0f}}) {
    play& p = Racing();
    GameManager::Instance().game_over = c.gameOver;
    p.pressing = c.pressing;
    p.stuck();
    EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
    EXPECT_TRUE(AudioListener::pause);
    // The next round has to run its race to 4.8 s, which it could not reach with game time
    // stopped.
    Time::timeScale = 1.0f;
  }
}

TEST_F(RaceFlow, SmallSteps) {
  play& p = Racing();
  p.chartAdd();
  EXPECT_FALSE(p.BikeControls->activeSelf());
  EXPECT_FALSE(p.PAUSEBUTTON->activeSelf());
  EXPECT_TRUE(AudioListener::pause);

  p.HideMyBanner();
  EXPECT_EQ(AdRequests("HideCustomBanner"), 1u);

  PlayerPrefs::SetInt("levelAt", 3);
  p.ShowTaskScreen();
  EXPECT_FALSE(Obj("LevelHurdles3/Camera").activeSelf());
  // A level without a task screen entry must end in a log line, not in an access past the entries.
  PlayerPrefs::SetInt("levelAt", 20);
  p.ShowTaskScreen();
  EXPECT_TRUE(Logged("levelAt 20 has no entry"));
}

TEST_F(RaceFlow, StartLevelSlidesTheBriefingAwayThenShowsTheControls) {
  play& p = StartRace(0);
  RunToRaceTime(1.0);
  // Undoes what the running race has already set, so the checks below show the work of
  // start_level() itself.
  p.levelStarted = false;
  AudioListener::pause = true;
  p.start_level();
  EXPECT_TRUE(p.levelStarted);
  EXPECT_FALSE(AudioListener::pause);
  // Called at 1.0 s, the slide takes about half a second: the controls are still hidden at 1.45 s
  // and shown by 1.55 s, when the briefing rests at y = 15.
  RunToRaceTime(1.45);
  EXPECT_FALSE(p.PAUSEBUTTON->activeSelf());
  RunToRaceTime(1.55);
  EXPECT_NEAR(Obj("level_task_screen").transform().localPosition().y, 15.0f, 1e-4f);
  EXPECT_TRUE(p.PAUSEBUTTON->activeSelf());
  EXPECT_TRUE(p.BikeControls->activeSelf());
}

}  // namespace
}  // namespace game

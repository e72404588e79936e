// Race end: the result panels, the coin reward, the ways on (replay, next level, skip) and
// the race-end rate-us panel.
#include <string>

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/device/handheld.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"
#include "race/play.h"
#include "race/play_levels.h"
#include "race/play_links.h"
#include "race/play_refs.h"
#include "services/analytics/analytics.h"

namespace game {

using engine::AudioListener;
using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {
// The scene that SkipLevel loads; its play::Awake then builds whatever level
// GameManager::currentLevel holds at that moment.
constexpr const char* kRaceScene = "4_Gamplay";
constexpr const char* kMainMenuScene = "0_MainMenu";

void VibrateIfOn() {
  if (SavedRules::IsOn("VibrateMode")) engine::Handheld::Vibrate();
}
}  // namespace

// Ends a lost race. Each missing reference returns at its own line, so everything below it is left
// undone: without myBike nothing happens at all, and without PAUSEBUTTON game_over stays false.
// The failed panel is left to FailedPanelNextFrame, which puts it one frame behind the freeze and
// the hidden controls.
void play::GameOver() {
  PLAY_NEED(myBike);
  PLAY_SHOW(play_refs::Child(myBike, "RotateCam"), false);
  VibrateIfOn();
  PLAY_SHOW(PAUSEBUTTON, false);
  // stuck() reads this flag: once it is set, that method pauses the sound but no longer stops the
  // clock.
  GameManager::Instance().game_over = true;
  SetPlayerBodyKinematic(true);
  HideControlles();
  StartCoroutine(FailedPanelNextFrame());
  play_links::ShowInterstitial();
  Analytics::LogLevelFail(level);
}

engine::Sequence play::FailedPanelNextFrame() {
  co_await engine::NextFrame();
  LEVELFAILEDPANEL();
}

void play::LEVELFAILEDPANEL() {
  play_links::SetRaceTimerRunning(false);
  PLAY_SHOW(LevelFailPanel, true);
  play_links::ShowCustomBanner();
}

// Ends a won race. It works from level, the number Awake fixed for this scene, not from
// GameManager::currentLevel, which LevelPanel raises. Levels 0 to 13 go on to LevelPanel; level 14
// has no successor, so it plays finalCut and ends in PlayLastCut with currentLevel unchanged.
void play::levelComplete() {
  VibrateIfOn();
  PLAY_SHOW(PAUSEBUTTON, false);
  PLAY_SHOW(resetbtn, false);
  HideControlles();
  AudioListener::pause = true;

  // Paid before the branch, so the last level earns its coins too: level 6 adds 100, level 14 adds
  // 200.
  SavedRules::AddCoins(CoinReward(level));
  Debug::Log("CASH EARNED " + std::to_string(PlayerPrefs::GetInt("Coins")));
  Debug::Log("LEVEL" + std::to_string(level));

  if (level < kLastLevel) {
    play_links::ShowInterstitial();
    StartCoroutine(LevelPanel());
    Analytics::LogEvent("level complete", "level complete", 1);
    Analytics::LogLevelComplete(level);
  } else {
    PLAY_NEED(myBike);
    PLAY_SHOW(play_refs::Child(myBike, "RotateCam"), false);
    PLAY_SHOW(finalCut, true);
    StartCoroutine(PlayLastCut());
  }
}

// Shows the win panel and moves GameManager::currentLevel on to the next level, so from here it is
// one above level. After a win of level 4 it holds 5: PlayNextLevel reloads with that 5,
// PlayThisLevel first takes it back to 4. A missing LevelCompleted ends the sequence before the
// count is raised.
engine::Sequence play::LevelPanel() {
  play_links::SetRaceTimerRunning(false);
  play_links::ShowCustomBanner();
  PLAY_SHOW_CO(LevelCompleted, true);
  GameManager::currentLevel += 1;
  SavedRules::RaiseLevelAt(GameManager::currentLevel);
  Debug::Log("LEVEL unlocked" + std::to_string(GameManager::currentLevel));
  co_await engine::NextFrame();
  PLAY_SHOW_CO(finalCut, false);
  PLAY_SHOW_CO(Cut012, false);
  PLAY_SHOW_CO(Cut6, false);
  PLAY_SHOW_CO(Cut39, false);
  PLAY_SHOW_CO(Cut1713, false);
}

// The panel goes up before finalCut is hidden, so the cut stays on screen until something replaces
// it.
engine::Sequence play::PlayLastCut() {
  co_await engine::Wait(5.0f);
  PLAY_SHOW_CO(GameCompleted, true);
  play_links::ShowCustomBanner();
  PLAY_SHOW_CO(finalCut, false);
}

// Restarts the level without touching currentLevel, so it fits the moments when LevelPanel has not
// raised it, such as after a loss or from the pause.
void play::ReplayLevel() {
  // PauseGame leaves the scale at 0.01 and stuck() can leave it at 0; normal speed returns before
  // the click and the reload.
  engine::Time::timeScale = 1.0f;
  AudioListener::volume = 0.0f;
  ClickAndVibrate();
  PLAY_NEED(BGM);
  // The listener was just set to volume 0; ignoring it lets the music play on through the reload
  // request.
  BGM->ignoreListenerVolume = true;
  play_links::HideCustomBanner();
  play_links::ShowInterstitial();
  ReloadRaceScene();
}

void play::PlayThisLevel() {
  engine::Time::timeScale = 1.0f;
  ClickAndVibrate();
  // Takes back the step LevelPanel added, so the reload builds the level just won.
  GameManager::currentLevel -= 1;
  Debug::Log("Level Replay = " + std::to_string(GameManager::currentLevel));
  AudioListener::volume = 0.0f;
  PLAY_NEED(BGM);
  BGM->ignoreListenerVolume = true;
  ReloadRaceScene();
}

// Adds nothing to currentLevel: LevelPanel has already moved it to the next level.
void play::PlayNextLevel() {
  engine::Time::timeScale = 1.0f;
  ClickAndVibrate();
  AudioListener::volume = 0.0f;
  PLAY_NEED(BGM);
  BGM->ignoreListenerVolume = true;
  play_links::HideCustomBanner();
  // currentLevel is already raised here: after winning level 0 it is 1 and no ad is asked for,
  // after level 1 it is 2 and one is.
  if (GameManager::currentLevel > 1) play_links::ShowSecondaryInterstitial();
  ReloadRaceScene();
}

void play::SkipLevel() {
  if (GameManager::currentLevel >= kLastLevel) {
    // There is no level after the last one: the skip completes the game, as a win of the
    // last level does, instead of asking the race scene for a level that does not exist.
    Debug::Log("current level at skip Level");
    Debug::Log("Skipped the last level: the game is completed");
    PLAY_SHOW(LevelFailPanel, false);
    PLAY_SHOW(GameCompleted, true);
    play_links::ShowCustomBanner();
  } else {
    // Raised before the load, because Awake in the new scene reads it. From level 13 this gives
    // 14, the highest level this branch can reach.
    GameManager::currentLevel += 1;
    SavedRules::RaiseLevelAt(GameManager::currentLevel);
    Debug::Log("current level at skip Level");
    engine::SceneManager::LoadScene(kRaceScene);
  }
  Analytics::LogEvent("skip rewarded", "skip rewarded", 1);
  Analytics::rewardGivenToUser("skip rewarded", 1);
}

void play::RateUs() {
  ClickAndVibrate();
  engine::Application::OpenURL(storeAddress.empty()
                                   ? "https://play.google.com/store/apps/details?id=" + engine::Application::identifier()
                                   : storeAddress);
}

// Slides the rate-us panel in on the third counted call: calls one and two only count, the third
// resets the count to 0, sets pressed and starts the tween. While pressed is set, calls still
// count but show nothing. A nonzero "rateUs" preference returns before counting.
void play::ActiveRateUs() {
  if (PlayerPrefs::GetInt("rateUs") != 0) return;
  GameManager& state = GameManager::Instance();
  state.rateUsCount += 1;
  if (state.rateUsCount < 3 || state.pressed) return;
  state.rateUsCount = 0;
  state.pressed = true;
  GameObject* screen = play_refs::Named("RateUsScreen");
  PLAY_NEED(screen);
  engine::Tween::MoveTo(*screen, engine::Tween::Hash("y", 0.0f, "time", 0.2f, "delay", 0.22f, "islocal", true,
                                                     "easetype", "linear"));
}

void play::NoThanks() {
  GameObject* screen = play_refs::Named("RateUsScreen");
  PLAY_NEED(screen);
  engine::Vector3 p = screen->transform().localPosition();
  // Moved out to y 10 instead of being deactivated: Named finds active objects only, so the next
  // ActiveRateUs can still find the panel and bring it back to y 0.
  screen->transform().SetLocalPosition({p.x, 10.0f, p.z});
  GameManager::Instance().pressed = false;
}

void play::next_level() { PlayerPrefs::SetInt("levelAt", PlayerPrefs::GetInt("levelAt") + 1); }

void play::game_finished() { engine::SceneManager::LoadScene(kMainMenuScene); }

}  // namespace game

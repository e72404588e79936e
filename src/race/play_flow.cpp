// Race flow: pause and resume, the reset button, the menu button, banners and the level
// briefing hand-over.
#include <string>

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/selectable.h"
#include "race/play.h"
#include "race/play_levels.h"
#include "race/play_links.h"
#include "race/play_refs.h"

namespace game {

using engine::AudioListener;
using engine::Debug;
using engine::GameObject;

// Silences all but the music, slows the clock and shows the panel. Because time still creeps, the
// racers are held separately: the rivals by PauseAI's drag, the player's bike by its kinematic
// body. A missing BGM returns before the clock is slowed.
void play::PauseGame() {
  play_links::SetRaceTimerRunning(false);
  play_links::ShowSecondaryInterstitial();
  play_links::ShowCustomBanner();
  AudioListener::volume = 0.0f;
  AudioListener::pause = true;
  PLAY_NEED(BGM);
  BGM->ignoreListenerVolume = true;
  BGM->ignoreListenerPause = true;
  // Not 0: physics and timed calls crawl at a hundredth of their speed.
  engine::Time::timeScale = 0.01f;
  ClickAndVibrate();
  PLAY_SHOW(PausePanel, true);
  PauseAI();
  SetPlayerBodyKinematic(true);
}

// Undoes PauseGame step by step; both holds on the racers must be lifted here, as the time scale
// alone does not free them.
void play::ResumeGame() {
  play_links::SetRaceTimerRunning(true);
  play_links::HideCustomBanner();
  AudioListener::pause = false;
  engine::Time::timeScale = 1.0f;
  ClickAndVibrate();
  PLAY_SHOW(PausePanel, false);
  ResumeAI();
  SetPlayerBodyKinematic(false);
  // With sounds off the volume stays at the 0 PauseGame set, and BGM is still heard because it
  // ignores the listener's volume.
  if (SavedRules::IsOn("Sounds")) AudioListener::volume = 1.0f;
}

engine::Sequence play::ResetCoolDown() {
  co_await engine::Wait(1.5f);
  // Fetched again after the wait, as the sequence carries no pointer over from ResetBtn.
  auto* button = resetbtn ? resetbtn->GetComponent<engine::Button>() : nullptr;
  PLAY_NEED_CO(button);
  button->interactable = true;
}

void play::ResetBtn() {
  if (SavedRules::IsOn("Sounds") && play_refs::Present(Clickss, "Clickss")) Clickss->Play();
  Debug::Log("RESET");
  PLAY_NEED(myBike);
  engine::Transform& bike = myBike->transform();
  // The offset is along the world axes, whatever way the bike lies: from (10, 2, 5) it goes to
  // (10.1, 3, 5), clear of the ground before it is turned upright.
  bike.SetPosition(bike.position() + engine::Vector3{0.1f, 1.0f, 0.0f});
  // Upright, heading kept.
  bike.SetRotation(YawRotation(YawRadians(bike.eulerAngles().y)));
  auto* button = resetbtn ? resetbtn->GetComponent<engine::Button>() : nullptr;
  PLAY_NEED(button);
  // Blocks repeated lifts until ResetCoolDown turns the button on again 1.5 seconds later.
  button->interactable = false;
  StartCoroutine(ResetCoolDown());
}

engine::Sequence play::MenuLeave() {
  co_await engine::Wait(0.7f);
  // The loading panel's own component takes the player to the main menu.
  PLAY_SHOW_CO(loadingpanel, true);
  PLAY_SHOW_CO(GameCompleted, false);
  PLAY_SHOW_CO(LevelCompleted, false);
}

void play::Menu() {
  SetPanelButtonsClickable(false);  // a second press finds them all unclickable
  // Must come before MenuLeave starts: at the pause's 0.01 scale its 0.7 second wait would crawl.
  engine::Time::timeScale = 1.0f;
  AudioListener::volume = 1.0f;
  PLAY_NEED(Clickss);
  Clickss->ignoreListenerVolume = true;
  ClickAndVibrate();
  PLAY_NEED(BGM);
  BGM->ignoreListenerVolume = true;
  StartCoroutine(MenuLeave());
}

void play::HideMyBanner() { play_links::HideCustomBanner(); }

void play::chartAdd() {
  HideControlles();
  AudioListener::pause = true;
}

// The clock stops only while the race is still on and pressing is false; the sound is paused in
// either case.
void play::stuck() {
  if (!GameManager::Instance().game_over && !pressing) engine::Time::timeScale = 0.0f;
  AudioListener::pause = true;
}

// Works from the saved "levelAt", not from level, so the index can be out of range; a bad index or
// an empty slot is logged and nothing is switched off.
void play::ShowTaskScreen() {
  int at = engine::PlayerPrefs::GetInt("levelAt");
  if (at < 0 || static_cast<size_t>(at) >= levels_hurdles.size() || !levels_hurdles[static_cast<size_t>(at)]) {
    Debug::LogError("play: levelAt " + std::to_string(at) + " has no entry in levels_hurdles");
    return;
  }
  GameObject* camera = play_refs::Child(levels_hurdles[static_cast<size_t>(at)], "Camera");
  PLAY_NEED(camera);
  camera->SetActive(false);
}

void play::start_level() {
  engine::Time::timeScale = 1.0f;
  AudioListener::pause = false;
  GameObject* briefing = play_refs::Named("level_task_screen");
  PLAY_NEED(briefing);
  // ShowControlles is called by name on this object once the slide ends, so renaming that method
  // means changing this string too.
  engine::Tween::MoveTo(*briefing, engine::Tween::Hash("y", 15.0f, "time", 0.5f, "delay", 0.0f, "islocal", true,
                                                       "easetype", "linear", "oncomplete", "ShowControlles",
                                                       "oncompletetarget", &gameObject()));
  // Set as soon as the slide begins, half a second before the controls appear.
  levelStarted = true;
}

}  // namespace game

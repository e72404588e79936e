/*
 * Holds the race controller's shared pointer, the table that ties its member names to the members,
 * and the small helpers its race steps build on: finding the level's track, gathering the panel
 * buttons, click feedback, physics switches and the scene reload. The helpers keep no state of
 * their own and read the fields afresh at each call. They therefore depend on level, myBike,
 * aiBikes and the button fields having been set first. References are checked before use because a
 * scene may leave them null.
 */
#include "race/play.h"

#include "core/saved_prefs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/handheld.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "race/play_levels.h"
#include "race/play_refs.h"

namespace game {

// Static, so it outlives any single race scene and is null while no controller is registered;
// callers have to test it before use.
play* play::playScript = nullptr;

const engine::ClassInfo& play::StaticClass() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. Each string stands apart from the member pointer beside it: the compiler checks the
  // pointer but not the spelling, so renaming a member does not rename its entry. Fields and
  // operations that are not listed, such as LevelTrack and finishIconReported_, cannot be found
  // through this table.
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<play>("play")
          // Level setup and countdown.
          .Op("AssignWaypoints", &play::AssignWaypoints)
          .Op("StartAI", &play::StartAI)
          .Op("CallStartAI", &play::CallStartAI)
          .Op("TaskShow", &play::TaskShow)
          .Op("PauseAI", &play::PauseAI)
          .Op("ResumeAI", &play::ResumeAI)
          .Op("ShowControlles", &play::ShowControlles)
          .Op("HideControlles", &play::HideControlles)
          .Op("OnOppo", &play::OnOppo)
          .Op("LevelBarriers", &play::LevelBarriers)
          // Race flow.
          .Op("PauseGame", &play::PauseGame)
          .Op("ResumeGame", &play::ResumeGame)
          .Op("ResetBtn", &play::ResetBtn)
          .Op("Menu", &play::Menu)
          .Op("SpeedFading", &play::SpeedFading)
          .Op("start_fading", &play::start_fading)
          .Op("HideMyBanner", &play::HideMyBanner)
          .Op("chartAdd", &play::chartAdd)
          .Op("stuck", &play::stuck)
          .Op("ShowTaskScreen", &play::ShowTaskScreen)
          .Op("start_level", &play::start_level)
          // Race end.
          .Op("GameOver", &play::GameOver)
          .Op("LEVELFAILEDPANEL", &play::LEVELFAILEDPANEL)
          .Op("levelComplete", &play::levelComplete)
          .Op("LevelPanel", &play::LevelPanel)
          .Op("PlayLastCut", &play::PlayLastCut)
          .Op("ReplayLevel", &play::ReplayLevel)
          .Op("PlayThisLevel", &play::PlayThisLevel)
          .Op("PlayNextLevel", &play::PlayNextLevel)
          .Op("SkipLevel", &play::SkipLevel)
          .Op("RateUs", &play::RateUs)
          .Op("ActiveRateUs", &play::ActiveRateUs)
          .Op("NoThanks", &play::NoThanks)
          .Op("next_level", &play::next_level)
          .Op("game_finished", &play::game_finished)
          // Race state.
          .Field("level", &play::level)
          .Field("totalLaps", &play::totalLaps)
          .Field("myLap", &play::myLap)
          .Field("posCounter", &play::posCounter)
          .Field("levelStarted", &play::levelStarted)
          .Field("aiTopSpeed", &play::aiTopSpeed)
          .Field("FakVar", &play::FakVar)
          .Field("tranparancy", &play::tranparancy)
          .Field("tranparancy1", &play::tranparancy1)
          .Field("pressing", &play::pressing)
          .Field("storeAddress", &play::storeAddress)
          .Field("StartLevel", &play::StartLevel)
          // Scene references.
          .Field("bikes", &play::bikes)
          .Field("bikerPalvis", &play::bikerPalvis)
          .Field("myBike", &play::myBike)
          .Field("myPalvis", &play::myPalvis)
          .Field("m_camera", &play::m_camera)
          .Field("aiBikes", &play::aiBikes)
          .Field("PlayerPos", &play::PlayerPos)
          .Field("AIPOS", &play::AIPOS)
          .Field("track1", &play::track1)
          .Field("track2", &play::track2)
          .Field("track3", &play::track3)
          .Field("track4", &play::track4)
          .Field("track5", &play::track5)
          .Field("track6", &play::track6)
          .Field("track7", &play::track7)
          .Field("waypointsContainer", &play::waypointsContainer)
          .Field("waypointsContainer2", &play::waypointsContainer2)
          .Field("waypointsContainer3", &play::waypointsContainer3)
          .Field("waypointsContainer4", &play::waypointsContainer4)
          .Field("waypointsContainer5", &play::waypointsContainer5)
          .Field("waypointsContainer8", &play::waypointsContainer8)
          .Field("B1", &play::B1)
          .Field("B2", &play::B2)
          .Field("B4", &play::B4)
          .Field("B5", &play::B5)
          .Field("finishPoint", &play::finishPoint)
          .Field("finishOppo", &play::finishOppo)
          .Field("finishIcon", &play::finishIcon)
          .Field("levels_hurdles", &play::levels_hurdles)
          .Field("BGM", &play::BGM)
          .Field("Clickss", &play::Clickss)
          .Field("WrongSound", &play::WrongSound)
          .Field("posText", &play::posText)
          .Field("CurrentLapps", &play::CurrentLapps)
          .Field("TotalLappp", &play::TotalLappp)
          .Field("StartText", &play::StartText)
          .Field("GameUII", &play::GameUII)
          .Field("StartBG", &play::StartBG)
          .Field("BikeControls", &play::BikeControls)
          .Field("PAUSEBUTTON", &play::PAUSEBUTTON)
          .Field("resetbtn", &play::resetbtn)
          .Field("PausePanel", &play::PausePanel)
          .Field("loadingpanel", &play::loadingpanel)
          .Field("fadeImg", &play::fadeImg)
          .Field("LevelCompleted", &play::LevelCompleted)
          .Field("GameCompleted", &play::GameCompleted)
          .Field("LevelFailPanel", &play::LevelFailPanel)
          .Field("finalCut", &play::finalCut)
          .Field("Cut012", &play::Cut012)
          .Field("Cut6", &play::Cut6)
          .Field("Cut39", &play::Cut39)
          .Field("Cut1713", &play::Cut1713)
          .Field("Plyagn", &play::Plyagn)
          .Field("nxtlvl", &play::nxtlvl)
          .Field("restartttts", &play::restartttts)
          .Field("resumessss", &play::resumessss)
          .Field("rateusssl", &play::rateusssl)
          .Field("playagnlast", &play::playagnlast)
          .Field("FailRestart", &play::FailRestart)
          .Field("Menu1", &play::Menu1)
          .Field("menu2", &play::menu2)
          .Field("menu3", &play::menu3)
          .Field("menu4", &play::menu4));
  return info;
}

// The comparison matters when another controller has registered before this one is destroyed:
// playScript then points to the newer one and must stay as it is.
void play::OnDestroy() {
  // The next race scene sets its own; nothing may reach this one once it is gone.
  if (playScript == this) playScript = nullptr;
}

// Follows the current value of level, so a call made before level is set answers for level 0. Null
// can mean that the level has no table row or that the track field itself is empty, and callers
// cannot tell the two apart.
play::GameObject* play::LevelTrack() const {
  const LevelPlacement* row = PlacementOf(level);
  if (!row) return nullptr;
  GameObject* const tracks[] = {track1, track2, track3, track4, track5, track6, track7};
  // Track numbers in the table start at 1 and the array at 0: a row with track 3 gives tracks[2],
  // which is track3. The number must lie between 1 and 7, as nothing checks it here.
  return tracks[row->track - 1];
}

// Returns a new list of the present pointers, so changing the list does not change the fields.
// Unset buttons stay in it as null, which keeps each position fixed but means callers must test
// every entry.
std::vector<play::GameObject*> play::PanelButtons() const {
  return {Plyagn, nxtlvl, restartttts, resumessss, rateusssl, playagnlast, FailRestart, Menu1, menu2, menu3, menu4};
}

// Changes only whether the buttons react; their objects stay active or inactive as they were.
void play::SetPanelButtonsClickable(bool on) {
  for (GameObject* b : PanelButtons()) {
    // Null entries and objects without a Button are passed over in silence, so one gap in the
    // scene does not keep the other buttons from being switched.
    engine::Button* button = b ? b->GetComponent<engine::Button>() : nullptr;
    if (button) button->interactable = on;
  }
}

// The two kinds of feedback follow separate saved settings, so either can be on without the other.
// The sound setting is tested first, which means a missing click source is reported only when
// sounds are switched on.
void play::ClickAndVibrate() {
  // Feedback only: a missing click source is reported but does not stop the button.
  if (SavedRules::IsOn("Sounds") && play_refs::Present(Clickss, "Clickss")) Clickss->Play();
  if (SavedRules::IsOn("VibrateMode")) engine::Handheld::Vibrate();
}

// A kinematic body keeps its colliders but is no longer moved by forces or gravity, so passing
// true holds the bike in place and passing false hands it back to the physics.
void play::SetPlayerBodyKinematic(bool on) {
  // The bike is checked before its body is looked up, and the body before it is written to; each
  // check guards the line after it, so the order has to stay.
  PLAY_NEED(myBike);
  auto* body = myBike->GetComponent<engine::Rigidbody>();
  PLAY_NEED(body);
  body->isKinematic = on;
}

// Sets the same drag on every rival in list order. The value replaces the old one rather than
// adding to it and stays until something sets it again, so a caller that slows the rivals also has
// to restore their drag to release them.
void play::SetRivalDrag(float drag) {
  for (GameObject* rival : aiBikes) {
    // Checked inside the loop, one rival at a time, so the rivals earlier in the list already have
    // the new drag when a later one turns out to be missing.
    PLAY_NEED(rival);
    auto* body = rival->GetComponent<engine::Rigidbody>();
    PLAY_NEED(body);
    body->drag = drag;
  }
}

// Uses the build index of the active scene instead of a fixed name, so it restarts whichever race
// scene is running. The race state in ordinary fields, such as myLap and levelStarted, begins
// again with the new controller, while static and saved values carry over.
void play::ReloadRaceScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex); }

}  // namespace game

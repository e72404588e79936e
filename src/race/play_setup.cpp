// Level setup: the creation and start steps, the countdown and the release of the race.
#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "race/play.h"
#include "race/play_levels.h"
#include "race/play_links.h"
#include "race/play_refs.h"
#include "services/analytics/analytics.h"

namespace game {

using engine::Debug;
using engine::GameObject;
using engine::Vector3;
using play_refs::Child;
using play_refs::Named;

namespace {

// Turns a table's route choice into this scene's object. The result is null when the field is
// unset, and the callers log that with RouteFieldName.
GameObject* RouteObject(const play& p, RouteField r) {
  switch (r) {
    case RouteField::waypointsContainer: return p.waypointsContainer;
    case RouteField::waypointsContainer2: return p.waypointsContainer2;
    case RouteField::waypointsContainer3: return p.waypointsContainer3;
    case RouteField::waypointsContainer4: return p.waypointsContainer4;
    case RouteField::waypointsContainer5: return p.waypointsContainer5;
    case RouteField::waypointsContainer8: return p.waypointsContainer8;
  }
  return nullptr;
}

GameObject* BrakeZoneObject(const play& p, BrakeZoneField b) {
  switch (b) {
    case BrakeZoneField::B1: return p.B1;
    case BrakeZoneField::B2: return p.B2;
    case BrakeZoneField::B4: return p.B4;
    case BrakeZoneField::B5: return p.B5;
  }
  return nullptr;
}

// An index out of range and an empty slot both give null and the same log line, such as "play:
// AIPOS[17] is not set in the race scene", so callers need only one null test.
GameObject* Entry(const std::vector<GameObject*>& list, int index, const char* field) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
    Debug::LogError(std::string("play: ") + field + "[" + std::to_string(index) + "] is not set in the race scene");
    return nullptr;
  }
  return list[static_cast<size_t>(index)];
}

// Copies world position and rotation; the scale of the target stays its own.
void CopyPlacement(GameObject& from, GameObject& to) {
  to.transform().SetPositionAndRotation(from.transform().position(), from.transform().rotation());
}

// Levels run 0 to 14. Skipping past the last one, or a menu asking for a level that does not
// exist, would leave nothing to race: build the nearest real level instead, and say so.
int32_t BuildableLevel(int32_t requested) {
  // A request for 15 gives 14, and -2 gives 0.
  int32_t level = std::clamp<int32_t>(requested, 0, kLastLevel);
  if (level != requested) {
    Debug::LogError("Level " + std::to_string(requested) + " does not exist: building level " + std::to_string(level));
    // Written back so that currentLevel and level agree: LevelPanel and the replay buttons count
    // on from currentLevel.
    GameManager::currentLevel = level;
  }
  return level;
}

// "thatbike" counts from 1; a save without a valid choice races the first bike.
int ChosenBike(size_t bikeCount) {
  int n = engine::PlayerPrefs::GetInt("thatbike");
  // Both limits apply: with three bikes in the list, a saved 4 falls back to 1. The result still
  // counts from 1, so Awake subtracts 1 to index, and it needs a list that is not empty, which
  // Awake checks first.
  if (n < 1 || n > 4 || static_cast<size_t>(n) > bikeCount) {
    Debug::LogError("thatbike holds " + std::to_string(n) + ", not a bike of this race: racing bike 1");
    n = 1;
  }
  return n;
}

}  // namespace

// Settles the level and the bike, then places the racers and gives the rivals their route. Start
// relies on both level and myBike, so they must be set here. A missing reference returns on the
// spot and leaves the later steps undone.
void play::Awake() {
  playScript = this;
  PLAY_SHOW(GameUII, false);
  engine::Time::timeScale = 1.0f;
  level = BuildableLevel(GameManager::currentLevel);

  if (bikes.empty()) {
    Debug::LogError("play: bikes is empty in the race scene");
    return;
  }
  int n = ChosenBike(bikes.size());
  myBike = Entry(bikes, n - 1, "bikes");
  // This list may be shorter than bikes: the field is then null, with no log.
  myPalvis = static_cast<size_t>(n - 1) < bikerPalvis.size() ? bikerPalvis[static_cast<size_t>(n - 1)] : nullptr;
  PLAY_NEED(myBike);
  myBike->SetActive(true);

  Debug::Log("Level Number " + std::to_string(level));

  PLAY_SHOW(BikeControls, false);
  PLAY_SHOW(PAUSEBUTTON, false);
  PLAY_SHOW(resetbtn, false);

  if (const LevelPlacement* row = PlacementOf(level)) PlaceOnStarts(*row);
  AssignWaypoints();
}

// Needs myBike to be set, as Awake ensures. For level 3 the player goes to PlayerPos[3], rivals 0,
// 1 and 2 go to AIPOS[9], [10] and [11], and track 4 is expected to be shown.
void play::PlaceOnStarts(const LevelPlacement& row) {
  GameObject* start = Entry(PlayerPos, row.playerStart, "PlayerPos");
  PLAY_NEED(start);
  CopyPlacement(*start, *myBike);
  for (size_t i = 0; i < 3; ++i) {
    GameObject* rival = Entry(aiBikes, static_cast<int>(i), "aiBikes");
    GameObject* rivalStart = Entry(AIPOS, row.rivalStarts[i], "AIPOS");
    // Both lookups run before this test, so a missing rival and a missing start are both logged in
    // one go.
    if (!rival || !rivalStart) return;
    CopyPlacement(*rivalStart, *rival);
  }
  GameObject* track = LevelTrack();
  // The number from the row only names the track in the log; the object itself comes from
  // LevelTrack().
  if (!play_refs::Present(track, (std::string("track") + std::to_string(row.track)).c_str())) return;
  track->SetActive(true);
}

// All the rivals share one route. It is switched on after a rival has accepted it, so it is not
// activated here if the first one has no AI controller.
void play::AssignWaypoints() {
  const LevelPlacement* row = PlacementOf(level);
  if (!row) return;  // the rivals keep the routes they have
  GameObject* route = RouteObject(*this, row->rivalRoute);
  if (!play_refs::Present(route, RouteFieldName(row->rivalRoute))) return;
  for (GameObject* rival : aiBikes) {
    PLAY_NEED(rival);
    if (!play_links::SetRivalRoute(*rival, *route)) return;
    route->SetActive(true);
  }
}

// Prepares the scene, applies the level's row and releases the race, in an order that matters: the
// finish is placed before its marker is detached, and the player's bike is frozen until StartAI at
// the end. Any missing reference ends the method, and with it every later step, but the timed
// calls and TaskShow already started keep running.
void play::Start() {
  play_links::HideBannerIfPresent();

  // 1. The finish gate model shows on levels 1 and 3 only.
  PLAY_NEED(finishPoint);
  if (!ShowsFinishGate(level)) {
    // Children 0 and 1 lose only their renderers and stay active, so their other components go on
    // working; the named parts below are switched off whole.
    for (int i = 0; i < 2; ++i) {
      GameObject* part = Child(finishPoint, i);
      PLAY_NEED(part);
      for (engine::Renderer* r : part->GetComponents<engine::Renderer>()) r->SetEnabled(false);
    }
    for (const char* name : {"Box001", "Box002", "polySurface2"}) {
      GameObject* part = Child(finishPoint, name);
      PLAY_NEED(part);
      part->SetActive(false);
    }
  }
  // 2.
  for (GameObject* b : {Menu1, menu2, menu3, menu4})
    if (auto* button = b ? b->GetComponent<engine::Button>() : nullptr) button->interactable = true;
  engine::Time::timeScale = 1.0f;
  // 3.
  if (UsesLargeFinishMarker(level)) {
    GameObject* icon = Child(finishPoint, "Icon");
    PLAY_NEED(icon);
    icon->transform().SetLocalScale({116, 2.82f, 104});
  }
  // 4.
  PLAY_SHOW(BikeControls, false);
  // The drag set here stays on the rivals after StartAI lets them drive, until TaskShow calls
  // ResumeAI.
  PauseAI();
  // 5. The music carries on through the listener's volume; the click through its pause too.
  PLAY_NEED(BGM);
  PLAY_NEED(Clickss);
  BGM->ignoreListenerVolume = true;
  Clickss->ignoreListenerVolume = true;
  Clickss->ignoreListenerPause = true;
  if (SavedRules::IsOn("Music"))
    BGM->Play();
  else
    BGM->Stop();
  engine::Time::timeScale = 1.0f;
  // 6.
  GameManager& state = GameManager::Instance();
  state.rings_collected = 0;
  state.level_completed = false;
  state.game_over = false;
  engine::AudioListener::pause = false;
  // 7.
  myLap = 1;
  posCounter = 0;
  // TaskShow later writes this number into the "TPos" text.
  FakVar = 4;
  PLAY_NEED(CurrentLapps);
  CurrentLapps->text = std::to_string(myLap);
  state.totalenemyVehicles = 3;
  pressing = false;
  // 8. The finish lines open later: the player's at the last checkpoint, the rivals' by timer.
  PLAY_NEED(finishOppo);
  finishPoint->SetActive(false);
  finishOppo->SetActive(false);
  // 9.-12.
  Invoke("OnOppo", 30.0f);
  GameObject* hurdles = Entry(levels_hurdles, level, "levels_hurdles");
  PLAY_NEED(hurdles);
  hurdles->SetActive(true);
  // Counted from now, like the 30 seconds of OnOppo above; both methods are looked up by name, so
  // the strings must match them.
  Invoke("LevelBarriers", BarrierSeconds(level));
  // May start before ApplyLevelTable: it reads totalLaps only after its 4.7 second wait, when the
  // table's value is in place.
  StartCoroutine(TaskShow());
  // 13.
  SetPlayerBodyKinematic(true);
  for (GameObject* b : {Plyagn, nxtlvl, restartttts, resumessss, rateusssl, playagnlast, FailRestart})
    if (auto* button = b ? b->GetComponent<engine::Button>() : nullptr) button->interactable = true;
  // 14.
  if (!ApplyLevelTable()) return;
  // 15. The finish marker stays on the map while the finish line itself is closed.
  GameObject* finishMarker = Child(finishPoint, "Icon");
  PLAY_NEED(finishMarker);
  // Detached with its world pose kept, so it no longer follows the inactive finishPoint. This has
  // to come after ApplyLevelTable: detached earlier, the marker would stay behind when the finish
  // line moves.
  finishMarker->transform().SetParent(nullptr, true);
  // 16.
  if (UsesLargeFinishMarker(level)) {
    GameObject* icon = Named("Icon");
    PLAY_NEED(icon);
    icon->transform().SetLocalScale({170, 2.82f, 139});
  }
  // 17.
  StartAI();
  Analytics::LogScreen("play");
  Analytics::LogLevelStart(level);
}

// Copies the level's two rows into the scene. Level 9, for example, gets 2 laps, a finish yaw of
// -97.93 degrees, brake zones B4, extra route waypointsContainer3 and rival top speed 280. It
// needs finishPoint and finishOppo to be set, which Start has checked. On false, whatever was
// applied before the gap stays applied.
bool play::ApplyLevelTable() {
  const LevelPlacement* row = PlacementOf(level);
  const LevelFinish* finish = FinishOf(level);
  if (!row || !finish) return false;
  totalLaps = row->laps;
  engine::Quaternion finishRotation = YawRotation(YawRadians(finish->yawDegrees));
  for (GameObject* line : {finishPoint, finishOppo}) {
    // The position is relative to the parent but the rotation is set in world space, so a turned
    // parent does not change the yaw.
    line->transform().SetLocalPosition(finish->position);
    line->transform().SetRotation(finishRotation);
  }
  GameObject* brakes = BrakeZoneObject(*this, row->brakeZones);
  GameObject* extra = RouteObject(*this, row->extraRoute);
  if (!play_refs::Present(brakes, BrakeZoneFieldName(row->brakeZones))) return false;
  if (!play_refs::Present(extra, RouteFieldName(row->extraRoute))) return false;
  brakes->SetActive(true);
  extra->SetActive(true);
  // Level 6 has no speed in its row: aiTopSpeed keeps the value it had, and StartAI hands that one
  // to the rivals.
  if (row->rivalTopSpeed) aiTopSpeed = *row->rivalTopSpeed;

  GameObject* playerIcon = Child(myBike, "Icon");
  if (!playerIcon) return false;
  playerIcon->transform().SetLocalScale(finish->playerMarker);
  for (GameObject* rival : aiBikes) {
    GameObject* icon = Child(rival, "Icon");
    if (!icon) return false;
    icon->transform().SetLocalScale(finish->rivalMarker);
  }
  return true;
}

// Lets the rivals drive, then frees the player's bike. Start calls it directly and CallStartAI
// calls it after a delay. A rival without an AI controller returns before the bike is freed.
void play::StartAI() {
  for (GameObject* rival : aiBikes) {
    PLAY_NEED(rival);
    if (!play_links::LetRivalDrive(*rival, static_cast<float>(aiTopSpeed))) return;
  }
  // Index 3 is the fourth child, as children count from 0. If "321" is not found, Child passes the
  // null on and the check below ends the method.
  GameObject* lastStep = Child(Named("321"), 3);
  PLAY_NEED(lastStep);
  lastStep->SetActive(false);
  levelStarted = true;
  SetPlayerBodyKinematic(false);
  engine::Time::timeScale = 1.0f;
  if (std::optional<int> caption = StartCaptionIndex(level)) {
    PLAY_NEED(StartText);
    // The caption number comes from a fixed rule while StartLevel is filled by the scene, so the
    // list may be too short.
    if (static_cast<size_t>(*caption) >= StartLevel.size()) {
      Debug::LogError("play: StartLevel has no caption " + std::to_string(*caption));
      return;
    }
    StartText->text = StartLevel[static_cast<size_t>(*caption)];
  }
}

void play::CallStartAI() { Invoke("StartAI", 1.2f); }

// Brings up the race display 4.7 seconds after Start and then lets the rivals go. A missing
// reference ends it early, before ResumeAI, and the rivals keep the heavy drag.
engine::Sequence play::TaskShow() {
  co_await engine::Wait(4.7f);
  ShowControlles();
  PLAY_SHOW_CO(GameUII, true);
  PLAY_SHOW_CO(StartBG, true);
  PLAY_SHOW_CO(BikeControls, true);
  PLAY_SHOW_CO(PAUSEBUTTON, true);
  PLAY_SHOW_CO(resetbtn, true);
  // Looked up only after the panels are shown, because Named finds active objects only.
  GameObject* total = Named("TPos");
  auto* totalText = total ? total->GetComponent<engine::Text>() : nullptr;
  PLAY_NEED_CO(totalText);
  totalText->text = std::to_string(FakVar);
  PLAY_NEED_CO(TotalLappp);
  TotalLappp->text = std::to_string(totalLaps);
  ResumeAI();
}

// The rivals are held by drag alone: they stay active and keep their leave to drive, so ResumeAI
// needs only to put the small drag back.
void play::PauseAI() { SetRivalDrag(100.0f); }
void play::ResumeAI() { SetRivalDrag(0.05f); }

// Called by TaskShow and, by name, when the briefing slide of start_level ends; running it twice
// changes nothing. A track without a "MapCam" child is logged, but the controls are shown all the
// same.
void play::ShowControlles() {
  PLAY_SHOW(PAUSEBUTTON, true);
  PLAY_SHOW(BikeControls, true);
  if (GameObject* track = LevelTrack())
    if (GameObject* mapCam = Child(track, "MapCam")) mapCam->SetActive(true);
}

void play::HideControlles() {
  PLAY_SHOW(BikeControls, false);
  PLAY_SHOW(PAUSEBUTTON, false);
  if (GameObject* track = LevelTrack())
    if (GameObject* mapCam = Child(track, "MapCam")) mapCam->SetActive(false);
}

// Opens the rivals' finish line; Start schedules it by name for 30 seconds after the scene begins.
void play::OnOppo() {
  PLAY_SHOW(finishOppo, true);
}

void play::LevelBarriers() {
  // Found by name among the active objects, not through levels_hurdles, so it relies on Start
  // having switched the level's obstacles on.
  GameObject* hurdles = Named("Hurdles");
  PLAY_NEED(hurdles);
  hurdles->SetActive(false);
}

// Sets finishIcon again every frame on levels 1, 5, 7, 11 and 13, overriding any other change to
// the same values; on the other levels it does nothing.
void play::Update() {
  const bool sharedFinish = level == 7 || level == 13;
  if (sharedFinish || level == 1 || level == 5 || level == 11) {
    if (sharedFinish) Debug::Log("WTFFFFF");
    if (!finishIcon) {
      // Every frame meets the same gap: say so once.
      if (!finishIconReported_) play_refs::Present(finishIcon, "finishIcon");
      finishIconReported_ = true;
      return;
    }
    engine::Transform& t = finishIcon->transform();
    if (sharedFinish) {
      t.SetLocalScale({186, 2.82f, 125});
      // A world position, within 0.2 of kTrackTwoFinish on the ground plane and about 1.5 above
      // it; if that constant moves, this must move too.
      t.SetPosition({-3964.7f, 27.05f, 3014.91f});
    } else if (level == 1) {
      t.SetLocalScale({186, 2.82f, 125});
      t.SetPosition({-5135.0f, 56.9f, 3598.0f});
    } else {
      // Levels 5 and 11 get only a scale; the icon keeps its position.
      t.SetLocalScale({180, 2.82f, 90});
    }
  }
}

}  // namespace game

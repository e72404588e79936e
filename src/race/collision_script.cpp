/*
 * Counts finish-line crossings for the player and the rivals, and ends the race with a win, a loss
 * or a crash. A trigger leads to PlayerFinish or RivalFinish, which advance a lap or, on the last
 * one, raise the shared posCounter that gives the finishing place. Results set a GameManager flag
 * at once, which stops further crossings from counting, while the result screens follow through
 * delayed calls. The `once` latch keeps one pass over the line from counting twice.
 */
#include "race/collision_script.h"

#include <string>

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/device/handheld.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "race/play.h"
#include "race/vehicle_links.h"

namespace game {

// The allowed place tightens as levels rise: third wins level 2 but not level 3, and second wins
// level 9 but not level 10.
bool PlaceWinsLevel(int32_t level, int32_t place) {
  if (level <= 2) return place <= 3;
  if (level <= 9) return place <= 2;
  return place == 1;
}

const engine::ClassInfo& CollisionScript::StaticClass() {
  // The Op names are the same strings that Invoke is given below, so a renamed method needs both
  // changed together.
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<CollisionScript>("CollisionScript")
                                                      .Op("OnPosition", &CollisionScript::OnPosition)
                                                      .Op("CallLevelComplete", &CollisionScript::CallLevelComplete)
                                                      .Op("CallGameOver", &CollisionScript::CallGameOver)
                                                      .Op("StopAI", &CollisionScript::StopAI)
                                                      .Op("FalseOnce", &CollisionScript::FalseOnce)
                                                      .Field("once", &CollisionScript::once)
                                                      .Field("currentLap", &CollisionScript::currentLap));
  return info;
}

void CollisionScript::Start() {
  once = false;
  currentLap = 1;
}

// Raises the latch and schedules its release. Until kBounceSeconds have passed, OnTriggerEnter
// ignores every trigger for this component; other bikes have their own latch.
void CollisionScript::CountCrossing() {
  once = true;
  Invoke("FalseOnce", kBounceSeconds);
}

void CollisionScript::OnTriggerEnter(engine::Collider& other) {
  if (once) return;
  const GameManager& state = GameManager::Instance();
  // Once the race is decided, or while it is paused, crossings change neither laps nor places.
  if (state.level_completed || state.pause || state.game_over) return;
  play* race = play::playScript;
  if (!missing_.Present(race, *this, "the race controller")) return;

  // The player's crossing is recognised by the line's tag plus this object being the race's bike;
  // a rival touching a "Finish" trigger is not counted here.
  if (other.gameObject().CompareTag("Finish") && &gameObject() == race->myBike) {
    PlayerFinish(*race);
    return;
  }
  if (other.gameObject().CompareTag("Oppo")) RivalFinish(*race);
}

void CollisionScript::PlayerFinish(play& race) {
  CountCrossing();
  // With totalLaps 3 and myLap 1, the first two crossings raise myLap to 2 and 3, and the third
  // ends the race.
  if (race.myLap != race.totalLaps) {
    race.myLap += 1;
    const std::string lap = std::to_string(race.myLap);
    // The lap is written to two separate labels, and either may be absent without stopping the
    // other or the count.
    if (missing_.Present(race.CurrentLapps, *this, "the race controller's CurrentLapps")) race.CurrentLapps->text = lap;
    engine::GameObject* label = engine::GameObject::Find("CurrLap");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (missing_.Present(text, *this, "the text label \"CurrLap\"")) text->text = lap;
    return;
  }

  // The last lap: the player's place is the number of riders that finished, this one included.
  race.posCounter += 1;
  vehicle_links::StopPlayerInput(gameObject());
  engine::GameObject* finishCamera = ChildNamed(race.myBike, "RotateCam");
  if (missing_.Present(finishCamera, *this, "the bike's child RotateCam")) finishCamera->SetActive(true);
  race.HideControlles();

  // If one rival finished earlier, posCounter is now 2: that wins level 5 but loses level 10.
  if (PlaceWinsLevel(race.level, race.posCounter))
    Win(race);
  else
    Lose(race);
}

// Starts the celebration now and leaves the place display and the level-complete screen to two
// timers, so the player sees the rider's animation first.
void CollisionScript::Win(play& race) {
  Invoke("OnPosition", kPositionDelay);
  engine::Transform* rider = race.myBike ? race.myBike->transform().Find("Main/Player") : nullptr;
  auto* animator = rider ? rider->gameObject().GetComponent<engine::Animator>() : nullptr;
  if (missing_.Present(animator, *this, "the rider's animator (Main/Player)")) animator->SetTrigger("Win");
  if (SavedRules::IsOn("Sounds")) PlayResultSound("WinSound");
  if (missing_.Present(race.GameUII, *this, "the race controller's GameUII")) race.GameUII->SetActive(false);
  if (SavedRules::IsOn("VibrateMode")) engine::Handheld::Vibrate();
  // High drag brings the bike to rest through physics instead of freezing it on the line.
  SetBodyDrag(race.myBike, kStopDrag);
  // From here OnCollisionEnter ignores "gameover" objects, so a crash while rolling out cannot
  // turn the win into a loss.
  GameManager::Instance().level_completed = true;
  Invoke("CallLevelComplete", kLevelCompleteDelay);
}

// Unlike a win, this shows no place and leaves the bike's drag alone; only the game-over screen is
// delayed.
void CollisionScript::Lose(play& race) {
  GameManager::Instance().game_over = true;
  if (SavedRules::IsOn("Sounds")) PlayResultSound("LoseSound");
  if (missing_.Present(race.GameUII, *this, "the race controller's GameUII")) race.GameUII->SetActive(false);
  if (SavedRules::IsOn("VibrateMode")) engine::Handheld::Vibrate();
  Invoke("CallGameOver", kGameOverDelay);
}

void CollisionScript::RivalFinish(play& race) {
  // The rivals' line lies at the start as well: a rival counts there only once it has
  // ridden most of a lap.
  std::optional<int> passed = vehicle_links::WaypointsPassed(gameObject());
  // An object with no waypoint count is ignored too. The test precedes CountCrossing, so a
  // crossing at the start does not raise the latch.
  if (!passed || *passed <= kWaypointsBeforeFinish) return;
  CountCrossing();
  // currentLap starts at 1, so with totalLaps 2 the first counted crossing makes it 2 and the
  // second finishes. The rival then takes a place, which pushes a later player one down.
  if (currentLap == race.totalLaps) {
    race.posCounter += 1;
    vehicle_links::StopRivalAtFinish(gameObject());
    // The rival is stopped as a rider at once, but its body gets the stopping drag only after this
    // delay.
    Invoke("StopAI", kStopAIDelay);
  } else {
    currentLap += 1;
  }
}

// A crash calls GameOver immediately, without the delay used after a lost race.
void CollisionScript::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("gameover")) return;
  GameManager& state = GameManager::Instance();
  if (state.level_completed || state.pause) return;
  state.game_over = true;
  if (missing_.Present(play::playScript, *this, "the race controller")) play::playScript->GameOver();
}

void CollisionScript::OnPosition() {
  play* race = play::playScript;
  if (!missing_.Present(race, *this, "the race controller")) return;
  engine::GameObject* particles = ChildNamed(race->myBike, "Particles");
  if (!missing_.Present(particles, *this, "the bike's child Particles")) return;
  particles->SetActive(true);
  engine::GameObject* positions = engine::GameObject::Find("Positions");
  // Children are indexed from zero, so first place shows child 0. A win blocks further crossings,
  // so rivals arriving during the delay do not shift posCounter.
  engine::Transform* place = positions ? positions->transform().GetChild(race->posCounter - 1) : nullptr;
  if (!missing_.Present(place, *this, "the place display " + std::to_string(race->posCounter - 1) + " of \"Positions\""))
    return;
  place->gameObject().SetActive(true);
}

void CollisionScript::CallLevelComplete() {
  if (missing_.Present(play::playScript, *this, "the race controller")) play::playScript->levelComplete();
}

void CollisionScript::CallGameOver() {
  if (missing_.Present(play::playScript, *this, "the race controller")) play::playScript->GameOver();
}

void CollisionScript::StopAI() { SetBodyDrag(&gameObject(), kStopDrag); }

void CollisionScript::FalseOnce() { once = false; }

// Accepts a null bike, which is treated like a bike without a physics body.
void CollisionScript::SetBodyDrag(engine::GameObject* bike, float drag) {
  auto* body = bike ? bike->GetComponent<engine::Rigidbody>() : nullptr;
  if (missing_.Present(body, *this, "the bike's physics body")) body->drag = drag;
}

// Looks the object up by name at the moment of the result; if it or its audio source is absent,
// the rest of the result still runs.
void CollisionScript::PlayResultSound(const char* object) {
  engine::GameObject* holder = engine::GameObject::Find(object);
  auto* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
  if (missing_.Present(source, *this, std::string("the audio source of \"") + object + "\"")) source->Play();
}

}  // namespace game

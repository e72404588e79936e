/*
 * Advances the course by one checkpoint each time the player enters: it raises the shared count in
 * GameManager, derives the next checkpoint's name from it and activates that object, or the finish
 * line when no such child exists. It then switches itself off.
 */
#include "race/on_finish_point.h"

#include <string>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "race/play.h"

namespace game {

const engine::ClassInfo& OnFinishPoint::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<OnFinishPoint>("OnFinishPoint").Field("i", &OnFinishPoint::i));
  return info;
}

void OnFinishPoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  GameManager& state = GameManager::Instance();
  state.rings_collected += 1;
  // The count already includes this checkpoint: if it was 0 on entering P1, it is now 1, i is 2
  // and P2 opens.
  i = state.rings_collected + 1;

  play* race = play::playScript;
  if (!missing_.Present(race, *this, "the race controller")) return;
  engine::GameObject* hurdles = nullptr;
  // The lower bound is tested before the cast, since a negative level would turn into a huge
  // index.
  if (race->level >= 0 && static_cast<size_t>(race->level) < race->levels_hurdles.size())
    hurdles = race->levels_hurdles[static_cast<size_t>(race->level)];
  engine::GameObject* forFinish = ChildNamed(hurdles, "ForFinish");
  if (!missing_.Present(forFinish, *this, "ForFinish of the level's obstacles")) return;

  std::string nextName = "P";
  nextName += std::to_string(i);
  if (engine::GameObject* next = ChildNamed(forFinish, nextName)) {
    next->SetActive(true);
    next->layer = kIgnoreRaycastLayer;
    if (auto* box = next->GetComponent<engine::BoxCollider>()) box->isTrigger = true;
  } else {
    // The last checkpoint: from here on the player's finish line exists.
    if (!missing_.Present(race->finishPoint, *this, "the race controller's finishPoint")) return;
    race->finishPoint->SetActive(true);
  }
  // Reached only once the next checkpoint or the finish line has been opened, so a missing
  // reference does not close the course here.
  gameObject().SetActive(false);
}

}  // namespace game

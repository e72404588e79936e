/*
 * Handles the player riding into a ring, with the tag on the ring's own object choosing the
 * branch. A "point" ring raises the shared count in GameManager, and that count names the ring to
 * open next. A "pointEnd" ring goes through the play component on "timer" to show the finish.
 */
#include "race/rings_collect.h"

#include <string>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/prefs/player_prefs.h"
#include "race/play.h"

namespace game {

const engine::ClassInfo& rings_collect::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<rings_collect>("rings_collect").Field("tmpx", &rings_collect::tmpx));
  return info;
}

void rings_collect::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;

  if (gameObject().CompareTag("pointEnd")) {
    // Switched off before the lookups, so the ring is used up even when a reference is missing.
    gameObject().SetActive(false);
    engine::GameObject* timer = engine::GameObject::Find("timer");
    play* race = timer ? timer->GetComponent<play>() : nullptr;
    if (!missing_.Present(race, *this, "the race controller on \"timer\"")) return;
    if (!missing_.Present(race->finishPoint, *this, "the race controller's finishPoint")) return;
    race->finishPoint->SetActive(true);
    return;
  }

  if (gameObject().CompareTag("point")) {
    GameManager& state = GameManager::Instance();
    state.rings_collected += 1;
    const std::string course = "Level" + std::to_string(engine::PlayerPrefs::GetInt("levelConditions"));
    engine::GameObject* rings = engine::GameObject::Find(course);
    if (!missing_.Present(rings, *this, course)) return;
    // The count is already raised here: the first ring takes it from 0 to 1 and opens "Ring (2)".
    // When no child has the next number, nothing opens and tmpx keeps its value.
    if (engine::GameObject* next = ChildNamed(rings, "Ring (" + std::to_string(state.rings_collected + 1) + ")")) {
      tmpx = next;
      next->SetActive(true);
    }
    gameObject().SetActive(false);
  }
}

}  // namespace game

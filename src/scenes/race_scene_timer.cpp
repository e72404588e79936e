/*
 * Gives the race's TimeCount an object of its own and passes it the label and panel already in
 * `parts`.
 */
#include "scenes/race_scene_timer.h"

#include "platform/core/game_object.h"
#include "race/time_count.h"
#include "scenes/race_scene_parts.h"

namespace game {

void AttachRaceTimer(RaceSceneParts& parts) {
  auto& timer = engine::GameObject::Create("RaceTimer").AddComponent<TimeCount>();
  timer.AdTimerText = parts.raceTimerLabel;
  timer.AdTimerTextBG = parts.raceTimerPanel;
}

}  // namespace game

#pragma once
// The race timer `TimeCount` of the race scene, on its own object, counting in the HUD's
// label and showing the HUD's five-second panel.
namespace game {

struct RaceSceneParts;

void AttachRaceTimer(RaceSceneParts& parts);

}  // namespace game

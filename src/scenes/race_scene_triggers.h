#pragma once
// The race components that react to trigger volumes, put on the race scene's objects once
// the bikes, the track objects and the interface exist: lap counting and the race result on
// every bike, the wrong-way warning and the levelling on the rideable bikes, the course
// checkpoints of every level, the position checkpoints of every track, and the finish burst.
namespace game {

struct RaceSceneParts;

void AttachRaceTriggers(RaceSceneParts& parts);

}  // namespace game

#pragma once
// Kick combat on the race scene's riders: the player's riders (one per rideable bike) and
// the three rivals get kick handlers, kicking feet, the rivals their IK seat, ragdoll body
// and side zones, and the kick buttons kick with the player's chosen bike. Called once the
// bikes and the interface exist; a missing piece is reported and the rest still attached.
namespace game {

struct RaceSceneParts;

void AttachKickCombat(RaceSceneParts& parts);

}  // namespace game

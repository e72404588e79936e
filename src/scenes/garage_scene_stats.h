#pragma once
// The garage's stat bars, bottom left of the canvas, clear of the arrows and the select button.
namespace game {
class garagescript;
void BuildGarageStats(garagescript& garage);
}  // namespace game

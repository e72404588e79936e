#pragma once
// The alternative race scene's riders: each bike on a bike controller, ridden by BikeAI round
// a square loop of route points, with a "Right" zone before each corner.
namespace engine {
class GameObject;
}
namespace game {
// The loop's corners are (0, 0), (0, side), (side, side) and (side, 0) on the ground; the
// field round it is walled `field` metres out from the start.
inline constexpr float kGameplayLoopSide = 60.0f;
inline constexpr float kGameplayField = 95.0f;
void RideGameplayLoop(engine::GameObject* const* bikes, int count);
}  // namespace game

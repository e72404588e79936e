#pragma once
// The alternative race scene's riders: each bike on a bike controller, ridden by BikeAI round
// a square loop of route points, with a "Right" zone before each corner.
namespace engine {
class GameObject;
}
namespace game {
void RideGameplayLoop(engine::GameObject* const* bikes, int count);
}  // namespace game

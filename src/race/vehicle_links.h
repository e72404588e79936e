#pragma once
// What the race's trigger components ask of the vehicle packages: the rivals' AI and
// vehicle controllers, the player's bike controller and the race camera. Each call is safe
// on a bike without that controller: it reports "none" or does nothing.
#include <optional>

namespace engine {
class GameObject;
}

namespace game::vehicle_links {

// Waypoints the rival's AI vehicle controller has passed; none without a controller.
std::optional<int> WaypointsPassed(const engine::GameObject& rival);
// The AI vehicle controller's lap counter; none without a controller.
std::optional<int> AILap(const engine::GameObject& rival);
// At the rival's last finish crossing: its AI may no longer drive and its controller is off.
void StopRivalAtFinish(engine::GameObject& rival);
// After one lap of its route: the rival's engine stops and its AI may no longer drive.
void StopRivalEngine(engine::GameObject& rival);
// Down force 200 and engine torque raised by 200 + `torqueChange`.
void TuneRivalEngine(engine::GameObject& rival, int torqueChange);
// The player's bike controller stops taking input.
void StopPlayerInput(engine::GameObject& bike);
// The race camera on this object looks backwards.
bool CameraLooksBack(const engine::GameObject* camera);

}  // namespace game::vehicle_links

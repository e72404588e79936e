#pragma once
// What the riders' components need from the race scene, and the one call its builder makes
// to put them on its objects (after the bikes, cameras and interface exist):
//   - the driving buttons "Gas", "Brake", "Left", "Right" under the controls group get
//     Controller_bike_ravo (every rideable bike listed), and "Left"/"Right" a touch button
//     for the handlebars;
//   - the controls group gets KickController over the kick buttons;
//   - each speedometer panel gets BikeUI on its "Needle", "ShiftBar", "Speed" and "Gear";
//   - each rideable bike gets ChangeDrag, particlescript on its exhaust emitter and
//     HandleRotate on its handlebar (given per bike, or found: "Handlebar" below the bike;
//     a bike without an exhaust gets one, "Exhaust");
//   - the intro camera group gets StartCam.
// A missing piece is reported and the rest is still attached.
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct RiderSceneParts {
  std::vector<engine::GameObject*> bikes;         // the four rideable bikes
  engine::GameObject* controls = nullptr;         // "ControllerButtons"
  std::vector<engine::GameObject*> kickButtons;   // left and right for bikes 1, 2, 3, in pairs
  std::vector<engine::GameObject*> speedometers;  // they show the player's bike
  engine::GameObject* introCameras = nullptr;     // three children, the first one shown
  // Per bike, in the order of `bikes` (optional).
  std::vector<engine::GameObject*> handlebars;
  std::vector<engine::GameObject*> exhausts;      // each with a particle emitter
};

void AttachRiderComponents(const RiderSceneParts& parts);

}  // namespace game

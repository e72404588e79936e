#pragma once
// The vehicles apply the player's "Sounds" setting to the global listener every frame, so a
// volume changed elsewhere (a pause, a menu) comes back on the next frame.
namespace engine {

// The bike controller's rule: volume 1 when "Sounds" reads 1, else 0.
void ApplySoundsToListener();
// The AI vehicle controller's rule: 1 when "Sounds" reads 1, 0 when it reads 0, any other
// value leaves the volume as it is.
void ApplySoundsToListenerLeavingOthers();

}  // namespace engine

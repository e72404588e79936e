#pragma once
// The menus' 3D sets: the garage lit as a showroom (a studio sky that falls from dark above to
// a pale wall at the horizon, a soft pool of light on the floor under the turntable) and the
// main menu's backdrop (a bike and its rider on a stretch of road under the evening sky).
#include "platform/core/game_object.h"

namespace engine {
class Camera;
}

namespace game {

// The showroom's sky and light for the scene being built; its camera clears to the sky.
void ApplyShowroomLook(engine::Camera& camera);
// A round pool of light of `radius` metres lying on the floor at `parent`'s position.
engine::GameObject& LightPool(engine::GameObject& parent, float radius);
// The main menu's backdrop, framed by the scene's "Main Camera" (which then clears to the sky
// and carries a depth of field focused on the bike, `kMenuFocusDistance` metres away).
void BuildMenuBackdrop();
inline constexpr float kMenuFocusDistance = 5.5f;

}  // namespace game

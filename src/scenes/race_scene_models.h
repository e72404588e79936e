#pragma once
// Models of the race scene made of shared unit shapes: bikes, riders, the finish gate and the
// mini-map markers.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace game {

enum class ModelShape { Box, Sphere, Cylinder, Capsule };

// A coloured shape of `size` centred at `localPosition` under `parent` (rotated by the
// Euler angles given, in degrees).
engine::GameObject& ModelPart(engine::GameObject& parent, const std::string& name, ModelShape shape,
                              const engine::Vector3& size, const engine::Vector3& localPosition,
                              const engine::Color& colour, const engine::Vector3& euler = {});

// A motorbike of the given paint under `parent`: frame, tank, seat, two wheels, handlebar.
// Returns the handlebar, which turns with the steering.
engine::GameObject& BuildBikeModel(engine::GameObject& parent, const engine::Color& paint);
// A seated rider under `parent`: body, head with helmet, arms and legs.
void BuildRiderModel(engine::GameObject& parent, const engine::Color& suit);
// A flat square of 1 x 1 (before its scale) high above its parent, seen only by the
// mini-map cameras.
engine::GameObject& BuildMapMarker(engine::GameObject& parent, const engine::Color& colour,
                                   const std::string& name = "Icon");

}  // namespace game

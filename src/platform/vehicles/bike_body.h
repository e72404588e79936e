#pragma once
// The physical parts a bike of either package needs, with the sizes the chassis expects:
// a rigid body whose object origin is the ground line between the wheels (+z forward), and
// a chassis box that clears the ground by the suspension's travel. Models, riders and
// cameras are the scene's to add as children.
#include "platform/core/math.h"

namespace engine {

class BoxCollider;
class GameObject;
class Rigidbody;

struct BikeBodyParts {
  Rigidbody* body = nullptr;
  BoxCollider* chassis = nullptr;
};

constexpr float kBikeMass = 200;  // kg, rider included
const Vector3 kBikeChassisSize{0.5f, 0.8f, 1.9f};
const Vector3 kBikeChassisCenter{0, 0.8f, 0};

BikeBodyParts AddBikeBody(GameObject& bike);

}  // namespace engine

/*
 * Gives a bike object its physics: a rigid body already there is reused with its mass overwritten,
 * but each call adds another chassis box.
 */
#include "platform/vehicles/bike_body.h"

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

BikeBodyParts AddBikeBody(GameObject& bike) {
  BikeBodyParts p;
  p.body = bike.GetComponent<Rigidbody>();
  if (!p.body) p.body = &bike.AddComponent<Rigidbody>();
  p.body->mass = kBikeMass;
  p.chassis = &bike.AddComponent<BoxCollider>();
  p.chassis->size = kBikeChassisSize;
  p.chassis->center = kBikeChassisCenter;
  return p;
}

}  // namespace engine

#pragma once
// Small kick scenes: the player's bike and rival bikes side by side, each with a rider that
// has kicking feet, as the race scene arms them.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class RiderAnimation;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {
class AssignIk;
class KickHandler;
}  // namespace game

namespace game::testing {

struct KickRider {
  engine::GameObject* bike = nullptr;
  engine::GameObject* rider = nullptr;   // carries the animator, handler and IK component
  engine::Animator* animator = nullptr;
  KickHandler* kick = nullptr;
  engine::Transform* rightPeg = nullptr;
  engine::Transform* leftPeg = nullptr;
  engine::Rigidbody* riderBody = nullptr;
  engine::Rigidbody* bikeBody = nullptr;
};

// The player's bike at `at`, facing +z, with a rider seated on "Main".
KickRider MakePlayerRider(const engine::Vector3& at);
// A rival at `at`: AI and vehicle controllers, an AssignIk rider, optionally its side zones.
KickRider MakeRival(const std::string& name, const engine::Vector3& at, bool withZones = false);
AssignIk& IkOf(const KickRider& r);
engine::RiderAnimation& RideOf(const KickRider& r);

}  // namespace game::testing

#pragma once
// What the rivals' rider components share: the IK pass that seats a rider on the grips and
// pegs, and the switch that hands a rider's bodies to physics and takes them back.
#include <string>

#include "riders/ik_points.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Pulls hands and feet to their points. Skips everything while the animator is missing or
// off; with `ikActive` clear it only lets go of the right hand.
void RunRiderIKPass(engine::Animator* animator, bool ikActive, const IKPointsClass& points);

// `on` makes every body at or below `root` simulated and enables its solid colliders; off
// makes them kinematic and disables those colliders. Triggers (kick feet, detector zones)
// are left alone unless `triggersToo`.
void SwitchRagdoll(engine::GameObject& root, bool on, bool triggersToo = false);

// A transform field shown by its object's path.
std::string TransformPath(const engine::Transform* t);

}  // namespace game

/*
 * Wires the race scene's objects to their rider behaviours: driving and kick buttons,
 * speedometers, each bike's drag, exhaust and handlebar, and the intro cameras.
 * AttachRiderComponents is the entry point and hands each group to its own helper. Objects are
 * found by name below a given root, and components are added through Once, so a repeated call sets
 * the same fields again instead of stacking copies. A missing piece is mostly logged and skipped,
 * leaving the rest of the scene wired.
 */
#include "riders/rider_scene_setup.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/touch_button.h"
#include "riders/bike_ui.h"
#include "riders/change_drag.h"
#include "riders/controller_bike_ravo.h"
#include "riders/handle_rotate.h"
#include "riders/kick_controller.h"
#include "riders/particlescript.h"
#include "riders/start_cam.h"

namespace game {

using engine::Debug;
using engine::GameObject;

namespace {

// The first object of that name at or below `root`, inactive ones too.
GameObject* Below(GameObject& root, const std::string& name) {
  // The search goes depth first and the root itself counts, so a match deep under the first child
  // wins over a match that is the second child.
  if (root.name() == name) return &root;
  for (engine::Transform* child : root.transform().children())
    if (GameObject* found = Below(child->gameObject(), name)) return found;
  return nullptr;
}

// Attaching twice (a second call from the scene builder) must not double the behaviour.
template <typename T>
T& Once(GameObject& o) {
  T* existing = o.GetComponent<T>();
  return existing ? *existing : o.AddComponent<T>();
}

// Reports a missing object but still returns null, so callers must test the result before using
// it.
GameObject* Need(GameObject& root, const char* name, const char* what) {
  GameObject* o = Below(root, name);
  if (!o) Debug::LogError(std::string("rider components: ") + what + " " + root.name() + " has no " + name);
  return o;
}

void AttachDrivingButtons(const RiderSceneParts& parts) {
  if (!parts.controls) {
    Debug::LogError("rider components: the race scene has no driving controls");
    return;
  }
  for (const char* role : {"Gas", "Brake", "Left", "Right"}) {
    GameObject* button = Need(*parts.controls, role, "the controls group");
    // One missing button does not stop the others from being wired.
    if (!button) continue;
    Once<Controller_bike_ravo>(*button).PLAYER = parts.bikes;
    // The role is a C string, so it is wrapped to compare characters rather than addresses. Only
    // the two steering buttons also get a TouchButton.
    if (std::string(role) == "Left" || std::string(role) == "Right") Once<engine::TouchButton>(*button);
  }
  Once<KickController>(*parts.controls).controls = parts.kickButtons;
}

void AttachSpeedometer(GameObject& panel) {
  GameObject* needle = Need(panel, "Needle", "the speedometer");
  GameObject* bar = Need(panel, "ShiftBar", "the speedometer");
  GameObject* speed = Need(panel, "Speed", "the speedometer");
  GameObject* gear = Need(panel, "Gear", "the speedometer");
  auto& ui = Once<BikeUI>(panel);  // its target: the player's bike
  // A missing child, or a child without the expected component, leaves its field null while the
  // other gauges are still connected.
  ui.bikeUI.tachometerNeedle = needle ? needle->GetComponent<engine::Image>() : nullptr;
  ui.bikeUI.barShiftGUI = bar ? bar->GetComponent<engine::Image>() : nullptr;
  ui.bikeUI.speedText = speed ? speed->GetComponent<engine::Text>() : nullptr;
  ui.bikeUI.GearText = gear ? gear->GetComponent<engine::Text>() : nullptr;
}

// A grey puff from the tail pipe, for a bike the scene gave none.
GameObject& MakeExhaust(GameObject& bike) {
  GameObject& exhaust = GameObject::Create("Exhaust", &bike.transform());
  exhaust.transform().SetLocalPosition({0.18f, 0.45f, -0.95f});
  exhaust.transform().SetLocalRotation(engine::Quaternion::Euler(-160, 0, 0));  // backwards and a little up
  auto& smoke = exhaust.AddComponent<engine::ParticleSystem>();
  smoke.playOnAwake = false;
  smoke.startColor = {0.55f, 0.55f, 0.55f, 0.6f};
  smoke.startLifetime = 0.6f;
  smoke.startSpeed = 2.0f;
  smoke.startSize = 0.15f;
  // At 30 a second and 0.6 s of life, about 18 puffs are alive at once, each drifting some 1.2 m
  // at the start speed of 2.
  smoke.emissionRate = 30.0f;
  smoke.shapeAngle = 12.0f;
  smoke.shapeRadius = 0.04f;
  // In world space the puffs stay where they were emitted, so they trail behind a moving bike
  // instead of being carried along with it.
  smoke.simulationSpace = engine::ParticleSimulationSpace::World;
  exhaust.AddComponent<engine::ParticleSystemRenderer>();
  return exhaust;
}

// The handlebar and exhaust lists may be shorter than the bike list; a null from here sends
// AttachBike to look the part up by name.
GameObject* Nth(const std::vector<GameObject*>& list, size_t i) { return i < list.size() ? list[i] : nullptr; }

void AttachBike(GameObject& bike, GameObject* handlebar, GameObject* exhaust) {
  auto* controller = bike.GetComponent<engine::BikeController>();
  // Checked before anything is attached, because particlescript reads its speed from this
  // controller.
  if (!controller) {
    Debug::LogError("rider components: bike " + bike.name() + " has no bike controller");
    return;
  }
  Once<ChangeDrag>(bike);
  // The order matters: the scene's own exhaust, then one found by name, then a new one.
  // MakeExhaust uses the same name, so a second call finds the earlier puff here and does not
  // build another.
  if (!exhaust) exhaust = Below(bike, "Exhaust");
  if (!exhaust) exhaust = &MakeExhaust(bike);
  // The emitter waits for particlescript to start it.
  if (auto* smoke = exhaust->GetComponent<engine::ParticleSystem>()) smoke->playOnAwake = false;
  else Debug::LogError("rider components: the exhaust of " + bike.name() + " has no particle emitter");
  Once<particlescript>(*exhaust).bike = controller;
  // Unlike the exhaust, a handlebar is never made up: if none is found, Need logs it and the bike
  // goes without HandleRotate.
  if (!handlebar) handlebar = Need(bike, "Handlebar", "bike");
  if (handlebar) Once<HandleRotate>(*handlebar);
}

}  // namespace

void AttachRiderComponents(const RiderSceneParts& parts) {
  AttachDrivingButtons(parts);
  for (GameObject* panel : parts.speedometers)
    if (panel) AttachSpeedometer(*panel);
  // Handlebars and exhausts are matched to bikes by index, so a null bike is skipped but still
  // keeps its place in the list.
  for (size_t i = 0; i < parts.bikes.size(); ++i)
    if (GameObject* bike = parts.bikes[i]) AttachBike(*bike, Nth(parts.handlebars, i), Nth(parts.exhausts, i));
  if (parts.introCameras)
    Once<StartCam>(*parts.introCameras);
  else
    Debug::LogError("rider components: the race scene has no intro cameras");
}

}  // namespace game

/*
 * Looks up a controller on the given object at each call and reads or sets a few of its members.
 * No pointer is kept between calls, and an absent controller is passed over. The two ways to halt
 * a rival differ: StopRivalAtFinish switches the AI component off, while StopRivalEngine stops the
 * engine and leaves that component enabled.
 */
#include "race/vehicle_links.h"

#include "platform/core/game_object.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace game::vehicle_links {

namespace {
constexpr float kRaceDownForce = 200.0f;
constexpr float kRaceExtraTorque = 200.0f;
}  // namespace

std::optional<int> WaypointsPassed(const engine::GameObject& rival) {
  const auto* ai = rival.GetComponent<engine::AIVehicleController>();
  if (!ai) return std::nullopt;
  return ai->waypointsPassed();
}

std::optional<int> AILap(const engine::GameObject& rival) {
  const auto* ai = rival.GetComponent<engine::AIVehicleController>();
  // An empty result keeps "no controller" apart from a counter that reads 0.
  if (!ai) return std::nullopt;
  return ai->lap();
}

void StopRivalAtFinish(engine::GameObject& rival) {
  if (auto* ai = rival.GetComponent<engine::AIVehicleController>()) {
    ai->mayDrive = false;
    ai->SetEnabled(false);
  }
}

void StopRivalEngine(engine::GameObject& rival) {
  // The controllers are looked up separately, so a rival that has just one of them still gets that
  // half of the stop.
  if (auto* vehicle = rival.GetComponent<engine::VehicleController>()) vehicle->StopEngine();
  if (auto* ai = rival.GetComponent<engine::AIVehicleController>()) ai->mayDrive = false;
}

void TuneRivalEngine(engine::GameObject& rival, int torqueChange) {
  auto* vehicle = rival.GetComponent<engine::VehicleController>();
  if (!vehicle) return;
  vehicle->downForce = kRaceDownForce;
  // Added to the torque the vehicle already has, so a second call would raise it again, while the
  // down force is simply set. A change of -12 adds 188.
  vehicle->motorTorque += kRaceExtraTorque + static_cast<float>(torqueChange);
}

void StopPlayerInput(engine::GameObject& bike) {
  if (auto* controller = bike.GetComponent<engine::BikeController>()) controller->stopInput = true;
}

bool CameraLooksBack(const engine::GameObject* camera) {
  const auto* view = camera ? camera->GetComponent<engine::BikeCamera>() : nullptr;
  return view && view->reverseView;
}

}  // namespace game::vehicle_links

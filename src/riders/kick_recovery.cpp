/*
 * Switches a kicked bike's two controllers back on after a delay. Hold puts the component on the
 * bike if it has none and schedules Release, which acts on that bike alone.
 */
#include "riders/kick_recovery.h"

#include "platform/core/game_object.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace game {

const engine::ClassInfo& KickRecovery::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<KickRecovery>("KickRecovery").Op("Release", &KickRecovery::Release);
  return info;
}

void KickRecovery::Hold(engine::GameObject& bike, float seconds) {
  auto* recovery = bike.GetComponent<KickRecovery>();
  if (!recovery) recovery = &bike.AddComponent<KickRecovery>();
  // A second kick on a bike that is still down starts its count again.
  recovery->CancelInvoke("Release");
  // With a delay of 5 s, kicks at 0 s and 2 s release the bike at 7 s; without the cancel the
  // first count would still fire at 5 s.
  recovery->Invoke("Release", seconds);
}

void KickRecovery::Release() {
  if (auto* vehicle = gameObject().GetComponent<engine::VehicleController>()) vehicle->SetEnabled(true);
  if (auto* ai = gameObject().GetComponent<engine::AIVehicleController>()) ai->SetEnabled(true);
}

}  // namespace game

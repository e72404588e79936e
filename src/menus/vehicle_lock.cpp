/*
 * Pairs vehicle buttons with lock images by index and opens a pair by making the button
 * interactable and hiding the image. Open dereferences both pointers unchecked, so its callers go
 * through PairReady first.
 */
#include "menus/vehicle_lock.h"

#include <string>

#include "core/saved_prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/selectable.h"

namespace game {

using engine::PlayerPrefs;

const engine::ClassInfo& VehicleLock::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<VehicleLock>("VehicleLock")
                                                      .Op("UnlockVehicle", &VehicleLock::UnlockVehicle)
                                                      .Op("CustumUnlockLevel", &VehicleLock::CustumUnlockLevel)
                                                      .Field("Vehiclebutton", &VehicleLock::Vehiclebutton)
                                                      .Field("LockImage", &VehicleLock::LockImage));
  return info;
}

// Expects i below Vehiclebutton.size(), which the callers' loops ensure. LockImage may be the
// shorter list, so its size is tested before either entry is read.
bool VehicleLock::PairReady(size_t i) const {
  if (i < LockImage.size() && Vehiclebutton[i] && LockImage[i]) return true;
  engine::Debug::LogError("VehicleLock on " + gameObject().name() + ": vehicle " + std::to_string(i) +
                          " lacks its button or lock image");
  return false;
}

void VehicleLock::Open(size_t i) {
  Vehiclebutton[i]->interactable = true;
  LockImage[i]->SetActive(false);
}

void VehicleLock::Start() {
  engine::Debug::Log("Unlock Level Value : " + std::to_string(PlayerPrefs::GetInt("LockVehicle")));
  for (size_t i = 0; i < Vehiclebutton.size(); ++i)
    if (PairReady(i)) Open(i);
}

void VehicleLock::UnlockVehicle() {
  for (size_t i = 0; i < Vehiclebutton.size(); ++i) {
    // Read again on each pass because an earlier one may have spent some: with 250 coins and three
    // ready pairs, two are charged, and the 50 left fall short of the price for the third.
    const int coins = PlayerPrefs::GetInt("coins");
    if (coins < kUnlockPrice) continue;
    // Nothing is charged for a pair that cannot be opened.
    if (!PairReady(i)) continue;
    Open(i);
    PlayerPrefs::SetInt("coins", coins - kUnlockPrice);
  }
}

void VehicleLock::CustumUnlockLevel(int index) { SavedRules::RaiseLevelAt(index); }

}  // namespace game

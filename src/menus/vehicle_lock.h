#pragma once
// A row of vehicle buttons, each with its lock image, opened with "coins" (100 a button);
// also raises the unlocked level on request.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class VehicleLock : public engine::Component {
  ENGINE_COMPONENT(VehicleLock)

 public:
  static constexpr int kUnlockPrice = 100;

  // Entry i of each list belongs together.
  std::vector<engine::Button*> Vehiclebutton;
  std::vector<engine::GameObject*> LockImage;

  void Start() override;
  void UnlockVehicle();
  void CustumUnlockLevel(int index);

 private:
  // A pair whose button or lock image is missing is left alone (and reported).
  bool PairReady(size_t i) const;
  void Open(size_t i);
};

}  // namespace game

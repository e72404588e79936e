// The lock over a row of vehicle buttons, paid for in "coins".
#include <gtest/gtest.h>

#include "menus/vehicle_lock.h"
#include "platform/core/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "race/flow_world.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Holds one VehicleLock and the row it governs. The button and the image at the same index form
// one vehicle, so Build pushes to both lists in step.
class VehicleLockTest : public testing::FlowWorld {
 protected:
  void Build(int vehicles) {
    world.BuildScene("Vehicles", [this, vehicles](engine::Scene&) {
      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      lock = &canvas.gameObject().AddComponent<VehicleLock>();
      for (int i = 0; i < vehicles; ++i) {
        engine::Button& b = engine::ui::CreateButton("Vehicle" + std::to_string(i), canvas, "", {0, 0}, {10, 10});
        lock->Vehiclebutton.push_back(&b);
        lock->LockImage.push_back(&GameObject::Create("Lock" + std::to_string(i), &canvas));
      }
    });
  }
  // Locks the row by hand. It indexes LockImage by the button's position, so call it only while
  // both lists have the same length.
  void Relock() {
    for (size_t i = 0; i < lock->Vehiclebutton.size(); ++i) {
      lock->Vehiclebutton[i]->interactable = false;
      lock->LockImage[i]->SetActive(true);
    }
  }
  VehicleLock* lock = nullptr;
};

TEST_F(VehicleLockTest, StartOpensEveryVehicleAndLogsTheLockValue) {
  PlayerPrefs::SetInt("LockVehicle", 4);
  Build(2);
  // Locked before the first frame, so buttons found open afterwards were opened during that frame.
  // The stored 4 is logged, yet both buttons open.
  Relock();
  world.Frame();
  EXPECT_TRUE(Logged("Unlock Level Value : 4"));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(lock->Vehiclebutton[i]->interactable);
    EXPECT_FALSE(lock->LockImage[i]->activeSelf());
  }
}

TEST_F(VehicleLockTest, UnlockSpendsAHundredPerVehicleWhileCoinsLast) {
  Build(3);
  world.Frame();
  // The first frame opened the row. Without locking it again, the checks on buttons 0 and 1 would
  // pass even if nothing had been bought.
  Relock();
  PlayerPrefs::SetInt("coins", 250);
  // Two vehicles are paid for, 250 to 150 to 50, and the remaining 50 cannot cover a third.
  lock->UnlockVehicle();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50);
  EXPECT_TRUE(lock->Vehiclebutton[0]->interactable);
  EXPECT_TRUE(lock->Vehiclebutton[1]->interactable);
  EXPECT_FALSE(lock->Vehiclebutton[2]->interactable);
  EXPECT_TRUE(lock->LockImage[2]->activeSelf());

  // One coin short of the price: the balance must stay whole and even the first vehicle stays
  // locked.
  PlayerPrefs::SetInt("coins", 99);
  Relock();
  lock->UnlockVehicle();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);
  EXPECT_FALSE(lock->Vehiclebutton[0]->interactable);
}

TEST_F(VehicleLockTest, AVehicleWithoutItsLockImageIsNotCharged) {
  Build(2);
  world.Frame();
  // Leaves two buttons but one image, so only the first pair is charged: 500 - 100 = 400.
  lock->LockImage.pop_back();
  PlayerPrefs::SetInt("coins", 500);
  lock->UnlockVehicle();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 400);
  EXPECT_TRUE(Logged("lacks its button or lock image"));
}

TEST_F(VehicleLockTest, CustomUnlockOnlyRaisesTheLevel) {
  Build(0);
  PlayerPrefs::SetInt("levelAt", 5);
  // A level below the stored one must not lower it: 3 leaves 5 in place, while 7 replaces it.
  lock->CustumUnlockLevel(3);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 5);
  lock->CustumUnlockLevel(7);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 7);
}

}  // namespace
}  // namespace game

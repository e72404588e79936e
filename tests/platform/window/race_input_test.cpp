// The race in a real window, driven by SDL's own event queue as a player's keyboard drives
// it: the keys press the on-screen driving buttons and the player's bike rides.
#include <gtest/gtest.h>

#include "platform/vehicles/bike_controller.h"
#include "race_fixture.h"
#include "window_fixture.h"

namespace engine::testing {
namespace {

class RaceInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    world_ = std::make_unique<World>();
    runner_ = std::make_unique<WindowRunner>(*world_, *window());
    std::string error;
    ASSERT_TRUE(runner_->Init(false, error)) << error;
    WindowGeometry g = window()->geometry();
    StartRace(*world_, 0, g.drawableWidth, g.drawableHeight);
    // The driving controls appear at 4.7 s, when the countdown is over.
    world_->RunFor(5.0);
    ASSERT_NE(Race(), nullptr);
    bike_ = Race()->myBike;
    ASSERT_NE(bike_, nullptr);
    controller_ = bike_->GetComponentInChildren<BikeController>(true);
    ASSERT_NE(controller_, nullptr);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(runner_->Step());
  }
  GameObject* bike_ = nullptr;
  BikeController* controller_ = nullptr;
};

TEST_F(RaceInputTest, GasAndSteeringKeysRideTheBike) {
  Vector3 start = bike_->transform().position();
  PushKey(SDLK_UP, true);
  Steps(90);
  EXPECT_FLOAT_EQ(controller_->throttle, 1.0f);
  EXPECT_GT(controller_->speed(), 10.0f);
  Vector3 moved = bike_->transform().position() - start;
  EXPECT_GT((Vector3{moved.x, 0, moved.z}).magnitude(), 3.0f);

  PushKey(SDLK_LEFT, true);  // steer while the gas is still held
  Steps(30);
  EXPECT_LT(controller_->steering, -0.5f);
  EXPECT_FLOAT_EQ(controller_->throttle, 1.0f);

  PushKey(SDLK_LEFT, false);
  PushKey(SDLK_UP, false);
  Steps(20);  // the buttons ramp back down in 0.2 s
  EXPECT_FLOAT_EQ(controller_->throttle, 0.0f);
  EXPECT_FLOAT_EQ(controller_->steering, 0.0f);
}

TEST_F(RaceInputTest, MouseOnTheGasButtonRidesTheBikeToo) {
  GameObject* gas = world_->FindPath("ControllerButtons/Gas", false);
  ASSERT_NE(gas, nullptr);
  Steps(1);
  PushMouse(gas->GetComponent<RectTransform>()->screenCenter(), true);
  Steps(30);
  EXPECT_FLOAT_EQ(controller_->throttle, 1.0f);
}

}  // namespace
}  // namespace engine::testing

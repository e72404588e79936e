// The air drag rule against the finish's braking drag: a win's drag stays, a loss's race
// keeps the rule.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "riders/change_drag.h"
#include "riders_fixture.h"

namespace game {
namespace {

using testing::BodyOf;
using testing::MakeBike;
using testing::MakeFloor;
using testing::RidersTest;

TEST_F(RidersTest, AfterAWinTheFinishDragStaysAfterALossTheRuleGoesOn) {
  engine::GameObject* bike = nullptr;
  Build([&] {
    MakeFloor();
    bike = &MakeBike("Bike", true, /*gravity=*/true);
    bike->AddComponent<ChangeDrag>();
  });
  RunTo(2);  // on the ground
  engine::Rigidbody& body = BodyOf(*bike);
  ASSERT_FLOAT_EQ(body.drag, 0.0f);

  GameManager& state = GameManager::Instance();
  state.game_over = true;
  body.drag = 5;
  Frames(1);
  EXPECT_FLOAT_EQ(body.drag, 0.0f) << "a loss leaves the rule running";

  state.game_over = false;
  state.level_completed = true;
  body.drag = 5;  // what the win sets
  Frames(30);
  EXPECT_FLOAT_EQ(body.drag, 5.0f);
}

}  // namespace
}  // namespace game

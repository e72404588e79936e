// The race camera's nod on the real race scene: the player's rider thrown off nods the view
// once, on top of the follow camera's aim, and the view comes back level.
#include <algorithm>
#include <cmath>

#include "cameras/knockdown_nod.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/rider_animation.h"
#include "race_riders_fixture.h"

namespace game::testing {
namespace {

using engine::Vector3;

TEST_F(RaceRidersTest, ThePlayerThrownOffNodsTheRaceCameraOnce) {
  play& p = Race(0);
  RunTo(7.0);
  engine::GameObject& camera = Obj("Main Camera");
  auto* follow = camera.GetComponent<engine::BikeCamera>();
  auto* rider = p.myBike->GetComponentInChildren<engine::RiderAnimation>(true);
  ASSERT_TRUE(follow && rider && follow->target == p.myBike);
  // Degrees the view looks below the follow camera's aim (its target's mount, raised).
  auto below = [&] {
    const Vector3 look = follow->riderTarget->transform().position() + Vector3{0, follow->lookHeight, 0};
    const Vector3 want = (look - camera.transform().position()).normalized();
    const Vector3 f = camera.transform().forward();
    return (std::asin(std::clamp(want.y, -1.0f, 1.0f)) - std::asin(std::clamp(f.y, -1.0f, 1.0f))) * 57.29578f;
  };
  auto watch = [&](double seconds, float& lowest, float& highest) {
    lowest = 1e9f;
    highest = -1e9f;
    const double end = raceTime() + seconds;
    while (raceTime() < end) {
      world.Frame();
      lowest = std::min(lowest, below());
      highest = std::max(highest, below());
    }
  };
  float lowest = 0, highest = 0;
  watch(0.5, lowest, highest);
  EXPECT_NEAR(highest, 0.0f, 0.05f) << "riding: the view is the follow camera's";
  EXPECT_NEAR(lowest, 0.0f, 0.05f);

  rider->ActiveRagdoll();
  watch(0.3, lowest, highest);
  EXPECT_NEAR(highest, 5.0f, 0.15f) << "down 5 degrees";
  watch(0.2, lowest, highest);
  EXPECT_NEAR(lowest, -4.956f, 0.15f) << "then back up past level";
  watch(0.5, lowest, highest);
  EXPECT_NEAR(below(), 0.0f, 0.05f) << "and level again";
  watch(2.0, lowest, highest);
  EXPECT_NEAR(highest, 0.0f, 0.05f) << "one nod a fall";
  EXPECT_EQ(Obj("CameraNod").GetComponent<KnockdownNod>()->nods, 1);
}

}  // namespace
}  // namespace game::testing

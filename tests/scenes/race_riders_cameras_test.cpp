// The race scene's finish camera: shown at the finish, it circles where the bike crossed and
// keeps the bike in sight.
#include "cameras/orbit_cameras.h"
#include "race_riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

TEST_F(RaceRidersTest, TheFinishCameraCirclesTheBikeAndKeepsLookingAtIt) {
  play& p = Race(0);
  RunTo(1.0);
  GameObject& finish = Obj("RotateCam");
  ASSERT_EQ(finish.transform().parent(), &p.myBike->transform());
  ASSERT_NE(finish.transform().Find("Camera"), nullptr);
  GameObject& lens = finish.transform().Find("Camera")->gameObject();
  ASSERT_NE(lens.GetComponent<camscr>(), nullptr);
  finish.SetActive(true);
  world.Frame();
  const Vector3 from = lens.transform().position() - p.myBike->transform().position();
  RunTo(2.5);
  const Vector3 bike = p.myBike->transform().position();
  const Vector3 to = lens.transform().position() - bike;
  EXPECT_LT(Vector3::Dot(Vector3{from.x, 0, from.z}.normalized(), Vector3{to.x, 0, to.z}.normalized()), 0.9f)
      << "it has moved round";
  EXPECT_GT(Vector3::Dot(lens.transform().forward(), (bike - lens.transform().position()).normalized()), 0.99f);
}

}  // namespace
}  // namespace game::testing

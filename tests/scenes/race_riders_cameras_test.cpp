// The race scene's finish camera: shown at the finish, it circles where the bike crossed and
// keeps the bike in sight.
#include <cmath>

#include "cameras/orbit_cameras.h"
#include "platform/ui/event_system.h"
#include "platform/vehicles/bike_controller.h"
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

namespace game::testing {
namespace {

// In a bend the rider's mount leans as far as the bike's model does.
TEST_F(RaceRidersTest, TheRiderLeansWithTheBike) {
  play& p = Race(0);
  RunTo(6.0);
  GameObject& bike = *p.myBike;
  engine::Transform* model = bike.transform().Find("Model");
  engine::Transform* main = bike.transform().Find("Main");
  ASSERT_TRUE(model && main);
  auto press = [&](const char* name) {
    engine::Transform* b = p.BikeControls->transform().Find(name);
    ASSERT_NE(b, nullptr) << name;
    engine::EventSystem::Instance().Press(b->gameObject());
  };
  press("Gas");
  RunTo(9.0);
  press("Right");
  RunTo(9.6);
  const float bikeLean = Vector3::Dot(model->up(), bike.transform().right());
  const float riderLean = Vector3::Dot(main->up(), bike.transform().right());
  EXPECT_GT(std::fabs(bikeLean), 0.05f) << "the model leans in the bend";
  EXPECT_NEAR(riderLean, bikeLean, 0.02f);
}

}  // namespace
}  // namespace game::testing

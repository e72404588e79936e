// The camera behaviours on the simulated clock: the random pick, the two orbits, the look-at,
// the nod and the focus slider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "cameras/camera_shake.h"
#include "cameras/orbit_cameras.h"
#include "cameras/random_cams.h"
#include "cameras/sliders.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

using CamerasTest = RidersTest;

// The seed is set before Build because the pick has been made by the time Build returns: r is read
// straight after, with no frame run in between. Each seed builds the scene again, so the twelve
// picks are independent and repeatable.
TEST_F(CamerasTest, RandomCamsShowsExactlyOneOfItsThreeCamerasAndEachComesUp) {
  std::set<int> seen;
  for (int seed = 1; seed <= 12; ++seed) {
    engine::Random::InitState(seed);
    RandomCams* cams = nullptr;
    GameObject* root = nullptr;
    Build([&] {
      root = &GameObject::Create("Cams");
      for (int i = 0; i < 3; ++i) GameObject::Create("Cam" + std::to_string(i), &root->transform());
      cams = &root->AddComponent<RandomCams>();
    });
    int shown = 0;
    // activeSelf counts as 0 or 1, so the sum is the number of cameras left on; the next check
    // ties the lit one to r, which is an index into the children.
    for (int i = 0; i < 3; ++i) shown += root->transform().children()[static_cast<size_t>(i)]->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(root->transform().children()[static_cast<size_t>(cams->r)]->gameObject().activeSelf());
    seen.insert(cams->r);
  }
  // The set drops repeats, so a size of 3 means every index came up at least once in the twelve
  // seeds.
  EXPECT_EQ(seen.size(), 3u);
}

// One second at any frame rate: 60 degrees round the centre, the ways opposite, looking at
// where the vehicle stood; the centre stays put when the vehicle moves.
TEST_F(CamerasTest, TheOrbitsTurnSixtyDegreesASecondOppositeWaysAboutWhereTheCarStood) {
  // Two frame lengths show that the turn is scaled by frame time: a fixed step per frame would
  // give different angles at 60 and 24 frames a second.
  for (double frame : {1.0 / 60, 1.0 / 24}) {
    UseFrameSeconds(frame);
    GameObject *car = nullptr, *a = nullptr, *b = nullptr;
    Build([&] {
      car = &GameObject::Create("Car");
      car->transform().SetPosition({10, 0, 10});
      a = &GameObject::Create("Orbit");
      a->transform().SetPosition({10, 2, 0});
      a->AddComponent<camerascript>().car = car;
      b = &GameObject::Create("Orbit3");
      b->transform().SetPosition({10, 2, 0});
      b->AddComponent<camerascript3>().car = car;
    });
    const Vector3 startA = a->transform().position(), startB = b->transform().position();
    // The car is moved only after Build, so an orbit that read its position each frame would swing
    // away from the centre used below.
    car->transform().SetPosition({100, 0, 100});
    RunTo(1.0 + 1e-6);
    const Vector3 centre{10, 0, 10};
    // The angle about each orbit's own axis.
    const Vector3 axis = Vector3{-0.2f, 1, 0}.normalized();
    // Measures the turn between two points with their parts along the axis removed. The start
    // offset (0, 2, -10) becomes about (0.38, 0.08, -10), flat in the plane of turning. The clamp
    // matters because rounding can push the dot product just past 1, where acos gives NaN. The
    // result has no sign, so direction is checked separately.
    auto angle = [&](const Vector3& from, const Vector3& p) {
      Vector3 u = from - centre, v = p - centre;
      u = u - axis * Vector3::Dot(u, axis);
      v = v - axis * Vector3::Dot(v, axis);
      return std::acos(std::clamp(Vector3::Dot(u.normalized(), v.normalized()), -1.0f, 1.0f)) * engine::kRad2Deg;
    };
    // Whole frames need not end exactly on one second, so the expected angle is taken from the
    // time really reached.
    const double turned = sceneTime();
    EXPECT_NEAR(angle(startA, a->transform().position()), 60 * turned, 0.5) << frame;
    EXPECT_NEAR(angle(startB, b->transform().position()), 60 * turned, 0.5) << frame;
    // Opposite ways: one ends on each side of where they began.
    const float sa = Vector3::Dot(Vector3::Cross(startA - centre, a->transform().position() - centre), axis);
    // The cross product's part along the axis carries the sign of the turn, reliable here because
    // about 60 degrees is well under 180. Opposite signs make the product negative.
    const float sb = Vector3::Dot(Vector3::Cross(startB - centre, b->transform().position() - centre), axis);
    EXPECT_LT(sa * sb, 0);
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), centre), Vector3::Distance(startA, centre), 0.3);
  }
}

TEST_F(CamerasTest, CamscrKeepsLookingAtTheBikeAsItMoves) {
  GameObject *bike = nullptr, *cam = nullptr;
  Build([&] {
    bike = &GameObject::Create("Bike");
    cam = &GameObject::Create("FinishCam");
    cam->transform().SetPosition({0, 3, -10});
    cam->AddComponent<camscr>().bike = bike;
  });
  // Two targets on different sides and at different heights show that the aim is renewed, not kept
  // from the start.
  for (const Vector3 at : {Vector3{5, 0, 0}, Vector3{-20, 1, 30}}) {
    bike->transform().SetPosition(at);
    Frames(1);
    const Vector3 toBike = (at - cam->transform().position()).normalized();
    // A dot product of 0.999 allows about 2.6 degrees between the view direction and the bike.
    EXPECT_GT(Vector3::Dot(cam->transform().forward(), toBike), 0.999f);
  }
}

// With an unparented object at rest: up to 5 degrees, then to q - 5 with q = sin 2.5 degrees.
TEST_F(CamerasTest, CameraShakeNodsUpAndBack) {
  GameObject* cam = nullptr;
  Build([&] {
    cam = &GameObject::Create("Cam");
    cam->AddComponent<CameraShake>();
  });
  // Euler angles may be read as 0 to 360, so a nod to -4.956 can appear as 355.044; folding values
  // above 180 makes the two ends of the nod comparable.
  auto pitch = [&] {
    float x = cam->transform().eulerAngles().x;
    return x > 180 ? x - 360 : x;
  };
  float highest = 0;
  // The peak comes and goes inside this loop, so it is recorded frame by frame, while the final
  // pitch is read after the loop.
  while (sceneTime() < 0.6) {
    Frames(1);
    highest = std::max(highest, pitch());
  }
  EXPECT_NEAR(highest, 5.0, 0.05);
  // Sin 2.5 degrees is 0.0436, and 0.0436 - 5 = -4.956.
  EXPECT_NEAR(pitch(), -4.956, 0.05);
}

TEST_F(CamerasTest, TheFocusSliderSetsTheMainCamerasDepthOfField) {
  engine::DepthOfField* dof = nullptr;
  Sliders* sliders = nullptr;
  engine::Slider* slider = nullptr;
  Build([&] {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    dof = &cam.AddComponent<engine::DepthOfField>();
    engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
    slider = &engine::ui::CreateSlider("Focus", canvas, {0, 0}, {300, 40}, 1, 50, 10);
    sliders = &slider->gameObject().AddComponent<Sliders>();
  });
  slider->SetValue(32);
  sliders->Focus(*slider);
  EXPECT_FLOAT_EQ(dof->focusDistance, 32);
  // Without an effect on the main camera it does nothing.
  sliders->depthOfField = nullptr;
  // The new value differs from 32, and the effect itself is still on the camera, so an unchanged
  // 32 shows that Focus writes only through its depthOfField field.
  slider->SetValue(5);
  sliders->Focus(*slider);
  EXPECT_FLOAT_EQ(dof->focusDistance, 32);
}

}  // namespace
}  // namespace game::testing

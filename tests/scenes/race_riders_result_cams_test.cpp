// The cameras behind the result panels on the real race scene: the panel showing brings up
// one of three views of the player's bike, each moving as its camera component says on the
// simulated clock, drawn over the race camera with the bike beside the panel's buttons and
// the ad; the panel going takes it away.
#include <cmath>
#include <set>

#include "cameras/frame_subject.h"
#include "cameras/random_cams.h"
#include "platform/render/camera.h"
#include "race_riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// Degrees round the vertical through `centre` from `a` to `b`, positive clockwise seen from above.
float TurnedAbout(const Vector3& centre, const Vector3& a, const Vector3& b) {
  const float from = std::atan2(a.x - centre.x, a.z - centre.z), to = std::atan2(b.x - centre.x, b.z - centre.z);
  float d = (to - from) * 57.29578f;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

TEST_F(RaceRidersTest, AResultPanelShowsOneOfThreeViewsOfThePlayersBike) {
  play& p = Race(0);
  RunTo(6.5);
  GameObject& cams = Obj("ResultCams");
  EXPECT_FALSE(cams.activeSelf()) << "nothing behind the race until a panel shows";
  p.GameOver();
  world.Frame();
  world.Frame();
  ASSERT_TRUE(p.LevelFailPanel->activeInHierarchy());
  ASSERT_TRUE(cams.activeInHierarchy());
  auto* random = cams.GetComponent<RandomCams>();
  std::set<int> seen;
  for (int round = 0; round < 12 && seen.size() < 3; ++round) {
    if (round > 0) random->Pick();
    world.Frame();
    int shown = 0;
    for (engine::Transform* c : cams.transform().children()) shown += c->gameObject().activeSelf() ? 1 : 0;
    ASSERT_EQ(shown, 1);
    GameObject& cam = cams.transform().children()[static_cast<size_t>(random->r)]->gameObject();
    EXPECT_GT(cam.GetComponentInChildren<engine::Camera>()->depth, Obj("Main Camera").GetComponent<engine::Camera>()->depth);
    seen.insert(random->r);

    const Vector3 bike = p.myBike->transform().position();
    const Vector3 before = cam.transform().position();
    const double t0 = raceTime();
    RunTo(t0 + 0.5);
    const Vector3 after = cam.transform().position();
    const float turned = TurnedAbout(bike, before, after);
    const float seconds = static_cast<float>(raceTime() - t0);
    if (random->r == 0) {
      EXPECT_LT(Vector3::Distance(before, after), 1e-4f) << "the still camera stands";
    } else {
      // Round the vertical share of the tilted axis (-0.2, 1, 0): a little under 60 a second.
      EXPECT_NEAR(std::fabs(turned) / seconds, 60.0f * 0.98f, 3.0f) << "camera " << random->r;
      EXPECT_GT(turned * (random->r == 1 ? 1 : -1), 0) << "camerascript and camerascript3 go opposite ways";
    }
    const Vector3 toBike = (p.myBike->transform().position() - cam.transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(cam.transform().forward(), toBike), 0.97f) << "camera " << random->r << " frames the bike";
    // Its lens puts the bike where the panel and the ad leave the picture free.
    auto* lens = cam.GetComponentInChildren<engine::Camera>();
    const auto* frame = lens->gameObject().GetComponent<FrameSubjectAt>();
    ASSERT_NE(frame, nullptr);
    const Vector3 seen = lens->WorldToViewportPoint(p.myBike->transform().position());
    EXPECT_EQ(frame->beside, p.LevelFailPanel);
    const engine::Vector2 want = frame->Spot(lens->aspect());
    EXPECT_NEAR(seen.x, want.x, 0.03f) << "camera " << random->r;
    EXPECT_NEAR(seen.y, want.y, 0.03f) << "camera " << random->r;
  }
  EXPECT_EQ(seen.size(), 3u);

  p.LevelFailPanel->SetActive(false);
  EXPECT_FALSE(cams.activeSelf()) << "the views go with the panel";
}

}  // namespace
}  // namespace game::testing

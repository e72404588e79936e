// BikeAI's route update and zones on a fixture route, and RandomAIAnim's gestures.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_controller.h"
#include "riders/bike_ai.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Puts a bike and a route point at chosen headings, steps some frames or enters a tagged zone, and
// reads what BikeAI wrote to the bike's controller and to its own counters. A scene must be built
// before Controls or Enter is used, since they go through the bike and ai pointers it sets. The
// gesture test needs no bike: it moves only the clock and watches the pick.
class BikeAITest : public RidersTest {
 protected:
  // A bike with no body (it stays where it is put) facing `yaw`, and one route point `away`
  // metres ahead facing `pointYaw`.
  void Make(float yaw, float pointYaw, float away = 5, bool withBody = false) {
    Build([&] {
      bike = &MakeBike("Bike", withBody);
      bike->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
      GameObject& p = GameObject::Create("Point");
      p.transform().SetPosition({0, 0, away});
      p.transform().SetRotation(Quaternion::Euler(0, pointYaw, 0));
      ai = &bike->AddComponent<BikeAI>();
      ai->pointsAI = {&p.transform()};
    });
  }
  engine::BikeController& Controls() { return ControllerOf(*bike); }
  // A zone of that tag entered by the bike.
  void Enter(const char* tag) {
    GameObject& zone = GameObject::Create(tag);
    zone.SetTag(tag);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // The handler is called directly, so the bike needs neither a body nor an overlap with the
    // zone; the tag tells the zones apart.
    ai->OnTriggerEnter(box);
  }

  GameObject* bike = nullptr;
  BikeAI* ai = nullptr;
};

// Headings compared without wrapping: only a difference past 300 either way turns it.
TEST_F(BikeAITest, TheHeadingCheckTurnsOnlyAcrossNorth) {
  struct Case {
    float own, point;
    float angle, steering, throttle;
    bool suspended;
  };
  // The angle is own heading minus point heading. 10 against 340 gives -330, though the short way
  // round is 30 degrees, and steers left with low throttle; 350 against 20 gives 330 and steers
  // right. Exactly 300 is not past the limit, and even a point facing the opposite way, at 180,
  // keeps the bike straight at full throttle.
  for (const Case c : {Case{10, 20, -10, 0, 1, false}, Case{10, 340, -330, -1, 0.2f, true},
                       Case{350, 20, 330, 1, 0.2f, true}, Case{320, 20, 300, 0, 1, false},
                       Case{200, 20, 180, 0, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.own) + " against " + std::to_string(c.point));
    Make(c.own, c.point);
    Frames(1);
    EXPECT_NEAR(ai->angle, c.angle, 0.01);
    EXPECT_FLOAT_EQ(Controls().steering, c.steering);
    EXPECT_FLOAT_EQ(Controls().throttle, c.throttle);
    EXPECT_EQ(ai->notCount, c.suspended);
    EXPECT_TRUE(Logged("Angle "));
  }
}

TEST_F(BikeAITest, AnAIPointResumesTheChecksAndMovesOnAndTurnZonesSteerForASecond) {
  Make(10, 340);
  Frames(1);
  ASSERT_TRUE(ai->notCount);
  const int count = ai->count;
  RunTo(1.2);  // 60 steps: no distance check while suspended
  EXPECT_FLOAT_EQ(ai->dist, 0);
  // The step counter keeps rising while the checks are suspended; only the distance stays
  // unmeasured.
  EXPECT_GT(ai->count, count + 50);
  Enter("AIPoint");
  EXPECT_FALSE(ai->notCount);
  EXPECT_EQ(ai->ind, 1);
  EXPECT_FLOAT_EQ(Controls().steering, 0);

  // "Right", then an "AIPoint" within the second: straight at once, and again at 1 s.
  Enter("Right");
  EXPECT_FLOAT_EQ(Controls().steering, 1);
  const double at = sceneTime();
  RunTo(at + 0.5);
  Enter("AIPoint");
  EXPECT_FLOAT_EQ(Controls().steering, 0);
  // The steering is already 0 after the AIPoint, so a value is put in by hand to make the later
  // straightening visible.
  Controls().steering = 0.5f;
  RunTo(at + 1.05);
  EXPECT_FLOAT_EQ(Controls().steering, 0) << "the pending StopSteer";
  Enter("Left");
  EXPECT_FLOAT_EQ(Controls().steering, -1);
  RunTo(sceneTime() + 1.05);
  EXPECT_FLOAT_EQ(Controls().steering, 0);
}

TEST_F(BikeAITest, AStandingBikeIsTurnedThirtyDegreesEveryFiftySteps) {
  // Make has no floor or gravity, which a standing bike needs, so this scene is built by hand.
  Build([&] {
    MakeFloor();
    bike = &MakeBike("Bike", true, true);
    GameObject& p = GameObject::Create("Point");
    p.transform().SetPosition({0, 0, 100});
    ai = &bike->AddComponent<BikeAI>();
    ai->pointsAI = {&p.transform()};
  });
  Controls().stopInput = true;  // it stands still whatever the throttle says
  const float yaw0 = bike->transform().localEulerAngles().y;
  // The counter returns to 0 in the step that runs the check, so the loop stops right after the
  // turn, before a second one can add to it. The guard ends the loop if no check comes.
  for (int guard = 0; guard < 120; ++guard) {
    Frames(1);
    if (ai->count == 0) break;  // the check has run
  }
  // Adding 360 before the remainder handles a turn across north: from 340 to 10 is -330, which
  // becomes 30.
  EXPECT_NEAR(std::fmod(bike->transform().localEulerAngles().y - yaw0 + 360, 360), 30, 0.5);
  EXPECT_NEAR(ai->dist, 100, 1.5);
}

TEST_F(BikeAITest, PausedOverOrCompletedNothingMoves) {
  for (int flag = 0; flag < 3; ++flag) {
    Make(10, 340);
    GameManager& gm = GameManager::Instance();
    gm.pause = flag == 0;
    gm.game_over = flag == 1;
    gm.level_completed = flag == 2;
    const int count = ai->count;
    // The AI steers with -1, 0 or 1 in these tests, so an untouched 0.3 shows that it wrote
    // nothing.
    Controls().steering = 0.3f;
    Frames(10);
    EXPECT_EQ(ai->count, count);
    EXPECT_FLOAT_EQ(Controls().steering, 0.3f);
    // Cleared at the end of each pass so that the next one has a single flag set and later tests
    // start with none.
    gm.pause = gm.game_over = gm.level_completed = false;
  }
}

TEST_F(BikeAITest, RandomAIAnimGesturesEveryThreeSeconds) {
  RandomAIAnim* anim = nullptr;
  Build([&] {
    GameObject& rider = GameObject::Create("Rider");
    rider.AddComponent<engine::Animator>();
    anim = &rider.AddComponent<RandomAIAnim>();
  });
  RunTo(2.95);
  EXPECT_EQ(anim->pick, -1);
  RunTo(3.05);
  EXPECT_GE(anim->pick, 0);
  for (double t = 6.0; t < 30; t += 3) {
    // Put back to -1 each time, because the same gesture may be picked twice running and would
    // otherwise look like no change.
    anim->pick = -1;
    RunTo(t - 0.05);
    EXPECT_EQ(anim->pick, -1) << "not before " << t;
    RunTo(t + 0.05);
    EXPECT_GE(anim->pick, 0) << t;
    EXPECT_LE(anim->pick, 2);
  }
}

}  // namespace
}  // namespace game::testing

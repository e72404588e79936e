// Getting going again and going round things: when a crawl counts as a stall and what is
// done about it, the props a path runs into, and the autopilot steering round them and
// coming back onto the road gently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/autoplay_obstacles.h"
#include "app/autoplay_pilot.h"
#include "app/autoplay_recovery.h"

namespace app {
namespace {

using engine::Vector3;

struct Look {
  float speedKmh;
  float allowedKmh;
  bool tipped = false;
  bool riderDown = false;
};

// Feeds the same look for `seconds` and lists what was asked for, one entry per change.
std::vector<RecoveryAction> Watch(StallRecovery& r, const Look& l, float seconds, Vector3 at = {}) {
  std::vector<RecoveryAction> out;
  RecoveryView v;
  v.position = at;
  v.speed = l.speedKmh / 3.6f;
  v.allowedSpeed = l.allowedKmh / 3.6f;
  v.tipped = l.tipped;
  v.riderDown = l.riderDown;
  v.dt = 0.05f;
  for (float t = 0; t < seconds; t += v.dt) {
    const RecoveryAction a = r.Watch(v);
    if (out.empty() || out.back() != a) out.push_back(a);
  }
  return out;
}

TEST(StallRecovery, ACrawlWhereTheRoadAllowsMoreBacksOffThenResets) {
  using A = RecoveryAction;
  struct Case {
    const char* what;
    Look look;
    float seconds;
    std::vector<A> expected;
  };
  const Case cases[] = {
      {"riding at pace", {80, 150}, 10, {A::Ride}},
      {"a crawl shorter than the stall time", {20, 150}, 1.0f, {A::Ride}},
      {"pressed against a wall at 20 km/h: backs off", {20, 150}, 2.5f, {A::Ride, A::BackOff}},
      {"a bend that only allows 25 km/h is no stall", {22, 25}, 10, {A::Ride}},
      {"a rider down is waiting, not stalled", {0, 150, false, true}, 10, {A::Ride}},
      {"lying tipped over: one tap of the reset button", {0, 150, true}, 1.5f, {A::Ride, A::Reset, A::Ride}},
  };
  for (const Case& c : cases) {
    StallRecovery r;
    EXPECT_EQ(Watch(r, c.look, c.seconds), c.expected) << c.what;
  }
}

TEST(StallRecovery, AStallAgainAtTheSamePlaceGetsTheResetWithinFiveSeconds) {
  StallRecovery r;
  const Look wall{5, 150};
  float seconds = 0;
  RecoveryView v;
  v.speed = wall.speedKmh / 3.6f;
  v.allowedSpeed = wall.allowedKmh / 3.6f;
  v.dt = 0.05f;
  int backOffs = 0, resets = 0;
  bool wasBacking = false;
  while (seconds < 5 && resets == 0) {
    const RecoveryAction a = r.Watch(v);
    if (a == RecoveryAction::BackOff && !wasBacking) ++backOffs;
    wasBacking = a == RecoveryAction::BackOff;
    resets += a == RecoveryAction::Reset;
    seconds += v.dt;
  }
  EXPECT_EQ(backOffs, 1);
  EXPECT_EQ(resets, 1);
  EXPECT_LT(seconds, 5.0f);
  // Still wedged there after the reset: the next back-off is the longer one, then a reset again.
  StallRecovery wedged;
  std::vector<float> backOffTimes;
  int resetsThere = 0;
  float backing = 0;
  for (float t = 0; t < 20; t += v.dt) {
    const RecoveryAction a = wedged.Watch(v);
    if (a == RecoveryAction::BackOff) backing += v.dt;
    else if (backing > 0) backOffTimes.push_back(backing), backing = 0;
    resetsThere += a == RecoveryAction::Reset;
  }
  ASSERT_GE(backOffTimes.size(), 2u);
  EXPECT_NEAR(backOffTimes[0], wedged.settings().backOffSeconds, 0.1f);
  EXPECT_NEAR(backOffTimes[1], wedged.settings().longBackOffSeconds, 0.1f);
  EXPECT_GE(resetsThere, 2);
  // Somewhere else along the road a stall starts again with backing off.
  EXPECT_EQ(Watch(r, wall, 2.0f, {0, 0, 300}).back(), RecoveryAction::BackOff);
}

TEST(StallRecovery, EachStallFlipsTheWayItTurnsRound) {
  StallRecovery r;
  r.SetTurnSide(-1);
  Watch(r, {5, 150}, 1.5f);
  EXPECT_EQ(r.turnSide(), 1);
  EXPECT_EQ(r.stalls(), 1);
}

TEST(PilotObstacles, APathIntoABoxIsSwungToTheNearestClearLine) {
  // A crate 20 m ahead, a metre right of the line, turned 30 degrees.
  const std::vector<PilotObstacle> crate = {{{1, 0, 20}, 1.0f, 1.0f, 30}};
  const Vector3 from{0, 0, 0}, aim{0, 0, 40}, right{1, 0, 0};
  EXPECT_FALSE(PathClear(from, aim, crate, 0.8f));
  EXPECT_TRUE(PathClear(from, {-6, 0, 40}, crate, 0.8f));
  EXPECT_TRUE(PathClear(from, {0, 0, 15}, crate, 0.8f));  // stops short of it
  const ClearAim left = FindClearAim(from, aim, right, crate, 0.8f, 10, 0);
  EXPECT_FALSE(left.blocked);
  EXPECT_EQ(left.side, -1);  // the crate is right of the line: round it on the left
  EXPECT_LT(left.aim.x, -2.0f);
  // A wall of boxes across the whole road: nothing clear within reach.
  std::vector<PilotObstacle> wall;
  for (float x = -30; x <= 30; x += 2) wall.push_back({{x, 0, 20}, 1.2f, 0.5f, 0});
  const ClearAim none = FindClearAim(from, aim, right, wall, 0.8f, 10, 1);
  EXPECT_TRUE(none.blocked);
  EXPECT_EQ(none.aim.x, aim.x);
  // Pressed against a rock's corner (inside its clearance): the way through it stays shut,
  // the way past its side opens, so the bike is not sent back into it.
  const std::vector<PilotObstacle> rock = {{{0, 0, 3}, 2.5f, 2.0f, 0}};
  const Vector3 touching{2.8f, 0, 0.6f};
  EXPECT_FALSE(PathClear(touching, {0, 0, 30}, rock, 1.0f));
  EXPECT_TRUE(PathClear(touching, {8, 0, 30}, rock, 1.0f));
  const ClearAim past = FindClearAim(touching, {0, 0, 30}, right, rock, 1.0f, 16, 0);
  EXPECT_FALSE(past.blocked);
  EXPECT_EQ(past.side, 1);
}

// A course files its props by ground cells; a path must find exactly what asking each prop
// on its own finds: props astride cell borders, large ones over several cells, clearances
// that reach into the next cell, paths short and long, and one longer than the whole field.
TEST(PilotObstacles, APathFindsThePropsFiledNearItAsAskingEachPropWould) {
  uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<PilotObstacle> props = {{{16, 0, 0}, 0.5f, 0.5f, 0}, {{-16, 0, -32}, 0.3f, 2.0f, 45},
                                      {{0, 0, 48}, 20.0f, 3.0f, 10}};
  for (int i = 0; i < 300; ++i)
    props.push_back({{next(-200, 200), 0, next(-200, 200)}, next(0.2f, 4), next(0.2f, 4), next(-180, 180)});
  const ObstacleMap map(props);
  int blocked = 0, clear = 0;
  for (int i = 0; i < 3000; ++i) {
    const Vector3 from{next(-210, 210), 0, next(-210, 210)};
    const float length = i % 10 == 0 ? next(60, 600) : next(0, 50);
    const float heading = next(0, 6.2832f);
    const Vector3 to = from + Vector3{std::sin(heading), 0, std::cos(heading)} * length;
    const float clearance = next(0, 6);
    bool alone = true;
    for (const PilotObstacle& o : props) alone = alone && PathClear(from, to, std::vector<PilotObstacle>{o}, clearance);
    ASSERT_EQ(PathClear(from, to, map, clearance), alone) << "path " << i;
    (alone ? clear : blocked) += 1;
  }
  EXPECT_GT(blocked, 100);
  EXPECT_GT(clear, 100);
}

std::vector<Vector3> Straight() {
  std::vector<Vector3> r;
  for (int i = 0; i < 400; ++i) r.push_back({0, 0, 5.0f * i});
  return r;
}

PilotView Riding(Vector3 at, float speed) {
  PilotView v;
  v.position = at;
  v.forward = {0, 0, 1};
  v.up = {0, 1, 0};
  v.speed = speed;
  return v;
}

TEST(Autopilot, SteersRoundAPropOnItsLineAndSlowsWhenThereIsNoWayRound) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  pilot.SetObstacles({{{0.5f, 0, 115}, 1.5f, 0.75f, 0}});
  pilot.Decide(Riding({0, 0, 100}, 20));
  EXPECT_LT(pilot.wantedSteering(), -0.05f);  // left of the bale, the side with more room
  EXPECT_FALSE(pilot.pathBlocked());
  EXPECT_GT(pilot.allowedSpeed(), 100 / 3.6f);

  std::vector<PilotObstacle> wall;
  for (float x = -40; x <= 40; x += 2) wall.push_back({{x, 0, 115}, 1.2f, 0.5f, 0});
  Autopilot blocked(Straight(), engine::BikeChassisSettings{});
  blocked.SetObstacles(wall);
  PilotButtons b = blocked.Decide(Riding({0, 0, 100}, 20));
  EXPECT_TRUE(blocked.pathBlocked());
  EXPECT_LT(blocked.allowedSpeed(), 50 / 3.6f);  // not fast enough to be thrown off
  EXPECT_TRUE(b.brake);
}

TEST(Autopilot, PressedAgainstARockItFindsTheWayPastItsCorner) {
  // Thrown off the road and come to rest at a rock's corner: no swing of the far aim clears
  // it, the way a few metres out past the corner does.
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  pilot.SetObstacles({{{1.2f, 0, 103.5f}, 2.7f, 2.1f, 0}});
  pilot.Decide(Riding({0, 0, 100.6f}, 20));
  EXPECT_FALSE(pilot.pathBlocked());
  EXPECT_LT(pilot.wantedSteering(), 0.0f);  // left, round the corner it is nearest
}

TEST(Autopilot, OffTheRoadItComesBackSlowlyAndAtAShallowAngle) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  pilot.Decide(Riding({-16, 0, 100}, 10));
  EXPECT_NEAR(pilot.offLine(), 16, 0.01);
  EXPECT_LT(pilot.allowedSpeed(), 50 / 3.6f);
  const float gentle = pilot.wantedSteering();
  Autopilot near(Straight(), engine::BikeChassisSettings{});
  near.Decide(Riding({-6, 0, 100}, 10));
  EXPECT_GT(near.allowedSpeed(), 100 / 3.6f);
  EXPECT_GT(gentle, 0.0f);
  EXPECT_LT(gentle, 1.0f);  // toward the road, not straight at it
}

}  // namespace
}  // namespace app

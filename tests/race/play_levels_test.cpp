// The level tables, row by row, and what the start step makes of each row in a race scene.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "race/play_levels.h"
#include "race/race_fixture.h"

namespace game {
namespace {

using engine::Vector3;

struct Row {
  int level;
  const char* track;
  int playerStart;
  std::array<int, 3> rivalStarts;
  const char* route;
  const char* extraRoute;
  const char* brakeZones;
  int laps;
  int topSpeed;  // what the controller ends up with (level 6 keeps its 200)
  Vector3 finish;
  float yawDegrees;
  float yawRadians;
  Vector3 playerMarker;
  Vector3 rivalMarker;
};

const Row kRows[] = {
    {0, "track1", 0, {0, 1, 2}, "waypointsContainer", "waypointsContainer", "B1", 1, 120, {-1137, 61.9f, 371.4f}, 95.48f, 1.6664404f, {48, 2.82f, 34.6f}, {48, 2.82f, 34.6f}},
    {1, "track2", 1, {3, 4, 5}, "waypointsContainer2", "waypointsContainer2", "B2", 1, 120, {-5115, 48.9f, 3601}, -10.86f, -0.18954276f, {150, 2.82f, 150}, {150, 2.82f, 150}},
    {2, "track3", 0, {0, 1, 2}, "waypointsContainer", "waypointsContainer", "B1", 1, 120, {-1137, 61.9f, 371.4f}, 95.48f, 1.6664404f, {45, 2.82f, 45}, {45, 2.82f, 45}},
    {3, "track4", 3, {9, 10, 11}, "waypointsContainer4", "waypointsContainer3", "B4", 1, 160, {-3533.69f, 129.6f, 1811}, -26.64f, -0.4649557f, {52, 2.82f, 52}, {52, 2.82f, 52}},
    {4, "track5", 4, {12, 13, 14}, "waypointsContainer5", "waypointsContainer3", "B5", 1, 160, {-5086.81f, 165.1f, 1698.4f}, 134.1f, 2.3404865f, {90, 2.82f, 90}, {90, 2.82f, 90}},
    {5, "track6", 5, {15, 16, 17}, "waypointsContainer8", "waypointsContainer3", "B5", 1, 160, {-1482, 160.6f, 1975.8f}, 10.65f, 0.18587756f, {100, 2.82f, 107}, {100, 2.82f, 107}},
    {6, "track7", 0, {0, 1, 2}, "waypointsContainer", "waypointsContainer", "B1", 1, 200, {-1137, 61.9f, 371.4f}, 95.48f, 1.6664404f, {40, 2.82f, 48}, {48, 2.82f, 48}},
    {7, "track2", 1, {3, 4, 5}, "waypointsContainer2", "waypointsContainer2", "B2", 2, 200, {-3964.7f, 25.5f, 3015.1f}, 199.83f, 3.4876914f, {150, 2.82f, 150}, {150, 2.82f, 150}},
    {8, "track3", 0, {0, 1, 2}, "waypointsContainer", "waypointsContainer", "B1", 2, 200, {-1137, 61.9f, 371.4f}, 95.48f, 1.6664404f, {45, 2.82f, 45}, {45, 2.82f, 45}},
    {9, "track4", 3, {9, 10, 11}, "waypointsContainer4", "waypointsContainer3", "B4", 2, 280, {-3203.4f, 137.2f, 1541.7f}, -97.93f, -1.709201f, {52, 2.82f, 52}, {52, 2.82f, 52}},
    {10, "track5", 4, {12, 13, 14}, "waypointsContainer5", "waypointsContainer3", "B5", 2, 200, {-5086.81f, 165.1f, 1698.4f}, 134.1f, 2.3404865f, {90, 2.82f, 90}, {90, 2.82f, 90}},
    {11, "track6", 5, {15, 16, 17}, "waypointsContainer8", "waypointsContainer3", "B5", 2, 280, {-1482, 160.6f, 1975.8f}, 10.65f, 0.18587756f, {100, 2.82f, 107}, {100, 2.82f, 107}},
    {12, "track1", 0, {0, 1, 2}, "waypointsContainer", "waypointsContainer", "B1", 2, 320, {-1137, 61.9f, 371.4f}, 95.48f, 1.6664404f, {48, 2.82f, 34.6f}, {48, 2.82f, 34.6f}},
    {13, "track2", 1, {3, 4, 5}, "waypointsContainer2", "waypointsContainer2", "B2", 2, 320, {-3964.7f, 25.5f, 3015.1f}, 199.83f, 3.4876914f, {150, 2.82f, 150}, {150, 2.82f, 150}},
    {14, "track3", 0, {0, 1, 2}, "waypointsContainer", "waypointsContainer", "B1", 3, 320, {-1137, 61.9f, 371.4f}, 95.48f, 1.6664404f, {45, 2.82f, 45}, {45, 2.82f, 45}},
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class LevelTable : public ::testing::TestWithParam<Row> {};

TEST_P(LevelTable, RowHoldsTheLevelsData) {
  const Row& r = GetParam();
  const LevelPlacement* p = PlacementOf(r.level);
  const LevelFinish* f = FinishOf(r.level);
  ASSERT_TRUE(p && f);
  EXPECT_EQ("track" + std::to_string(p->track), r.track);
  EXPECT_EQ(p->playerStart, r.playerStart);
  EXPECT_EQ(p->rivalStarts, r.rivalStarts);
  EXPECT_STREQ(RouteFieldName(p->rivalRoute), r.route);
  EXPECT_STREQ(RouteFieldName(p->extraRoute), r.extraRoute);
  EXPECT_STREQ(BrakeZoneFieldName(p->brakeZones), r.brakeZones);
  EXPECT_EQ(p->laps, r.laps);
  EXPECT_EQ(p->rivalTopSpeed.value_or(200), r.topSpeed);
  EXPECT_EQ(f->position, r.finish);
  EXPECT_FLOAT_EQ(f->yawDegrees, r.yawDegrees);
  EXPECT_FLOAT_EQ(YawRadians(f->yawDegrees), r.yawRadians);
  EXPECT_EQ(f->playerMarker, r.playerMarker);
  EXPECT_EQ(f->rivalMarker, r.rivalMarker);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelTableLookups, LevelSixAloneKeepsTheConstructedTopSpeed) {
  for (int level = 0; level < kLevelCount; ++level)
    EXPECT_EQ(PlacementOf(level)->rivalTopSpeed.has_value(), level != 6) << level;
}

TEST(LevelTableLookups, NoRowsOutsideZeroToFourteen) {
  for (int level : {-1, 15, 100}) {
    EXPECT_EQ(PlacementOf(level), nullptr);
    EXPECT_EQ(FinishOf(level), nullptr);
  }
}

TEST(LevelTableLookups, PerLevelRules) {
  struct Case {
    int level;
    int coins;
    std::optional<int> caption;
    float barrier;
    bool gate;
    bool largeMarker;
  };
  const Case cases[] = {
      {0, 100, 0, 35, false, false},  {1, 100, 0, 35, true, true},    {3, 100, 0, 35, true, false},
      {4, 100, 0, 35, false, false},  {5, 100, 1, 35, false, false},  {6, 100, 1, 35, false, false},
      {7, 200, 1, 35, false, true},   {9, 200, 1, 35, false, false},  {10, 200, std::nullopt, 50, false, false},
      {11, 200, 2, 50, false, false}, {13, 200, 2, 35, false, true},  {14, 200, 2, 35, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoinReward(c.level), c.coins) << c.level;
    EXPECT_EQ(StartCaptionIndex(c.level), c.caption) << c.level;
    EXPECT_FLOAT_EQ(BarrierSeconds(c.level), c.barrier) << c.level;
    EXPECT_EQ(ShowsFinishGate(c.level), c.gate) << c.level;
    EXPECT_EQ(UsesLargeFinishMarker(c.level), c.largeMarker) << c.level;
  }
}

// Each row as the start step lays it out in a race scene.
class LevelSetup : public testing::RaceTest, public ::testing::WithParamInterface<Row> {};

TEST_P(LevelSetup, StartStepLaysOutTheRow) {
  const Row& r = GetParam();
  play& p = StartRace(r.level);

  for (int t = 1; t <= 7; ++t) {
    std::string name = "track" + std::to_string(t);
    EXPECT_EQ(Obj(name).activeSelf(), name == r.track) << name;
  }
  ExpectNear(p.myBike->transform().position(), testing::PlayerStartPosition(r.playerStart));
  EXPECT_NEAR(p.myBike->transform().eulerAngles().y, testing::StartYaw(r.playerStart), 1e-3f);
  for (int i = 0; i < 3; ++i) {
    ExpectNear(p.aiBikes[i]->transform().position(), testing::RivalStartPosition(r.rivalStarts[i]));
    EXPECT_NEAR(p.aiBikes[i]->transform().eulerAngles().y, testing::StartYaw(r.rivalStarts[i]), 1e-3f);
  }
  for (const char* route : {"waypointsContainer", "waypointsContainer2", "waypointsContainer3", "waypointsContainer4",
                            "waypointsContainer5", "waypointsContainer8"}) {
    bool shown = std::string(route) == r.route || std::string(route) == r.extraRoute;
    EXPECT_EQ(Obj(route).activeSelf(), shown) << route;
  }
  for (const char* zones : {"B1", "B2", "B4", "B5"}) EXPECT_EQ(Obj(zones).activeSelf(), std::string(zones) == r.brakeZones);

  EXPECT_EQ(p.totalLaps, r.laps);
  EXPECT_EQ(p.aiTopSpeed, r.topSpeed);
  for (engine::GameObject* rival : p.aiBikes) {
    auto* ai = rival->GetComponent<engine::AIVehicleController>();
    EXPECT_EQ(ai->route, &Obj(r.route));
    EXPECT_TRUE(ai->mayDrive);
    EXPECT_FLOAT_EQ(ai->topSpeed, static_cast<float>(r.topSpeed));
  }
  for (engine::GameObject* line : {p.finishPoint, p.finishOppo}) {
    ExpectNear(line->transform().localPosition(), r.finish);
    engine::Quaternion expected = engine::Quaternion::Euler(0, r.yawDegrees, 0);
    EXPECT_GT(std::fabs(engine::Quaternion::Dot(line->transform().rotation(), expected)), 0.99999f);
    EXPECT_FALSE(line->activeSelf());  // opened later
  }
  EXPECT_EQ(p.myBike->transform().Find("Icon")->localScale(), r.playerMarker);
  for (engine::GameObject* rival : p.aiBikes) EXPECT_EQ(rival->transform().Find("Icon")->localScale(), r.rivalMarker);

  for (int level = 0; level < 15; ++level)
    EXPECT_EQ(Obj("LevelHurdles" + std::to_string(level)).activeSelf(), level == r.level);
  bool gate = r.level == 1 || r.level == 3;
  EXPECT_EQ(Obj("finishPoint/FinishModel").GetComponent<engine::Renderer>()->enabled(), gate);
  EXPECT_EQ(Obj("finishPoint/FinishArch").GetComponent<engine::Renderer>()->enabled(), gate);
  EXPECT_EQ(Obj("finishPoint/Box001").activeSelf(), gate);
  EXPECT_EQ(Obj("finishPoint/polySurface2").activeSelf(), gate);
  EXPECT_TRUE(Logged("Level Number " + std::to_string(r.level)));
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelSetup, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace game

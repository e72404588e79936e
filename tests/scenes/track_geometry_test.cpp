#include <gtest/gtest.h>

#include "scenes/track_geometry.h"
#include "track_fixtures.h"

namespace game {
namespace {

using engine::Vector3;

TEST(TrackTerrain, HeightFollowsTheTwoTrianglesOfACell) {
  TrackTerrain t;
  t.originX = 0;
  t.originZ = 0;
  t.cell = 10;
  t.columns = 2;
  t.rows = 2;
  t.heights = {0, 10, 20, 0};  // (0,0)=0 (10,0)=10 (0,10)=20 (10,10)=0
  EXPECT_FLOAT_EQ(t.HeightAt(0, 0), 0);
  EXPECT_FLOAT_EQ(t.HeightAt(10, 10), 0);
  // Below the diagonal (u >= v) the triangle is (0,0), (10,0), (10,10).
  EXPECT_FLOAT_EQ(t.HeightAt(8, 2), 0 + 0.8f * 10 + 0.2f * (0 - 10));
  // Above it, (0,0), (10,10), (0,10).
  EXPECT_FLOAT_EQ(t.HeightAt(2, 8), 0 + 0.8f * 20 + 0.2f * (0 - 20));
  // Outside the grid the edge holds.
  EXPECT_FLOAT_EQ(t.HeightAt(-50, 0), 0);
  EXPECT_FLOAT_EQ(t.HeightAt(10, -50), 10);
  EXPECT_FLOAT_EQ(t.HeightAt(-50, 500), 20);
}

TEST(CourseGeometry, ACircleHasItsLengthCurvatureAndSides) {
  TrackCourse ring = testing::CircleCourse(100, 2);
  CourseGeometry g(ring);
  EXPECT_NEAR(g.length(), 2 * engine::kPi * 100, 1.0);
  // Driven clockwise from above it always bends right.
  for (float s : {0.f, 100.f, 333.f, 600.f}) EXPECT_NEAR(g.Curvature(s), 1.0f / 100, 2e-4) << s;
  // The centre of the circle is to the right of the road; the outside to the left.
  RoadProjection inside = g.Project({0, 10, -100 + 0});
  EXPECT_NEAR(inside.lateral, 100, 0.5);
  RoadProjection left = g.Project({0, 10, 5});  // 5 m outside the top of the circle
  EXPECT_NEAR(left.lateral, -5, 0.05);
  EXPECT_NEAR(left.station, 0, 0.5);
  EXPECT_TRUE(left.onRoad());
  EXPECT_FALSE(g.Project({0, 10, 7}).onRoad());
  EXPECT_TRUE(g.Project({0, 10, 7}).onRoad(1.5f));
  // Stations wrap around the lap.
  EXPECT_NEAR(g.At(g.length() + 10).station, 10, 1e-3);
  EXPECT_NEAR(g.At(-10).station, g.length() - 10, 1e-3);
  EXPECT_NEAR(g.Ahead(g.length() - 10, 15), 25, 1e-3);
  // At station 0 the road heads +x (a quarter of the way clockwise is straight down -z).
  EXPECT_NEAR(g.At(0.5f).forward.x, 1, 1e-3);
  EXPECT_NEAR(g.At(g.length() / 4).forward.z, -1, 1e-2);
}

TEST(CourseGeometry, BankingLowersTheInsideEdge) {
  TrackCourse ring = testing::CircleCourse(100, 5, 10, 12, 6);
  CourseGeometry g(ring);
  RoadProjection right = g.Project({0, 10, -4});  // 4 m inside
  RoadProjection left = g.Project({0, 10, 4});    // 4 m outside
  EXPECT_NEAR(right.surfaceHeight, 10 - 4 * std::tan(6 * engine::kDeg2Rad), 1e-3);
  EXPECT_NEAR(left.surfaceHeight, 10 + 4 * std::tan(6 * engine::kDeg2Rad), 1e-3);
}

TEST(CourseGeometry, WhereTheRoadCrossesItselfTheLevelNearTheHeightWins) {
  // A figure of eight: two loops meeting at the origin, the second half 12 m higher.
  TrackCourse eight;
  eight.name = "eight";
  int n = 400;
  for (int i = 0; i < n; ++i) {
    float a = 2 * engine::kPi * i / n;
    float x = 100 * std::sin(a), z = 60 * std::sin(a) * std::cos(a);
    float y = 12 * (0.5f - 0.5f * std::cos(a));  // low at i=0, high at the crossing half a lap on
    eight.points.push_back({{x, y, z}, 10, 0});
  }
  CourseGeometry g(eight);
  RoadProjection low = g.ProjectNear({0, 0.5f, 0}, 4);
  RoadProjection high = g.ProjectNear({0, 11.5f, 0}, 4);
  EXPECT_NEAR(low.surfaceHeight, 0, 0.5);
  EXPECT_NEAR(high.surfaceHeight, 12, 0.5);
  EXPECT_GT(std::fabs(low.station - high.station), g.length() / 4);
}

TEST(CourseGeometry, ABoxLiesAcrossTheRoadOnlyOnItAtItsHeightAndAlongIt) {
  TrackCourse ring = testing::CircleCourse(100, 2);
  CourseGeometry g(ring);
  TrackBox line{"finish", {0, 10, 0}, 90, {20, 10, 6}};
  EXPECT_TRUE(BoxLiesAcrossRoad(g, line, 0.5f, 10));
  struct Case {
    const char* what;
    TrackBox box;
  } cases[] = {
      {"beside the road", {"finish", {0, 10, 9}, 90, {20, 10, 6}}},
      {"in the air", {"finish", {0, 12, 0}, 90, {20, 10, 6}}},
      {"along the road", {"finish", {0, 10, 0}, 0, {20, 10, 6}}},
      {"facing back", {"finish", {0, 10, 0}, -90, {20, 10, 6}}},
  };
  for (const auto& c : cases) EXPECT_FALSE(BoxLiesAcrossRoad(g, c.box, 0.5f, 10)) << c.what;
}

}  // namespace
}  // namespace game

// The committed track files, checked against the level table and against each other: every
// finish line on its road and across it, routes and grids where the races need them, and a
// world whose ground meets its roads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "scenes/track_assets.h"
#include "scenes/track_geometry.h"

namespace game {
namespace {

using engine::Vector3;

// The level table as the race controller uses it.
struct LevelRow {
  int level;
  const char* track;
  // Index into world.playerStarts, read with at(), so an index past the end throws and fails the
  // test.
  int playerStart;
  // Indices into world.aiStarts. Each row takes three in a run beginning at three times
  // playerStart: player start 4 goes with 12, 13 and 14.
  int rivalStarts[3];
  const char* route;
  // Rows with different routes may share one set of zones: B5 serves both waypointsContainer5 and
  // waypointsContainer8.
  const char* brakeZones;
  Vector3 finish;
  // In degrees, and compared as a plain number with no wrapping: a level file giving -160.17 for
  // 199.83 would fail, though both face the same way.
  float finishYaw;
};

// Tests find a level by its number, not by its place here. Levels on one track need not share a
// finish: level 1 ends elsewhere on track2 than levels 7 and 13, and level 3 elsewhere on track4
// than level 9.
const LevelRow kLevelTable[] = {
    {0, "track1", 0, {0, 1, 2}, "waypointsContainer", "B1", {-1137, 61.9f, 371.4f}, 95.48f},
    {1, "track2", 1, {3, 4, 5}, "waypointsContainer2", "B2", {-5115, 48.9f, 3601}, -10.86f},
    {2, "track3", 0, {0, 1, 2}, "waypointsContainer", "B1", {-1137, 61.9f, 371.4f}, 95.48f},
    {3, "track4", 3, {9, 10, 11}, "waypointsContainer4", "B4", {-3533.69f, 129.6f, 1811}, -26.64f},
    {4, "track5", 4, {12, 13, 14}, "waypointsContainer5", "B5", {-5086.81f, 165.1f, 1698.4f}, 134.1f},
    {5, "track6", 5, {15, 16, 17}, "waypointsContainer8", "B5", {-1482, 160.6f, 1975.8f}, 10.65f},
    {6, "track7", 0, {0, 1, 2}, "waypointsContainer", "B1", {-1137, 61.9f, 371.4f}, 95.48f},
    {7, "track2", 1, {3, 4, 5}, "waypointsContainer2", "B2", {-3964.7f, 25.5f, 3015.1f}, 199.83f},
    {8, "track3", 0, {0, 1, 2}, "waypointsContainer", "B1", {-1137, 61.9f, 371.4f}, 95.48f},
    {9, "track4", 3, {9, 10, 11}, "waypointsContainer4", "B4", {-3203.4f, 137.2f, 1541.7f}, -97.93f},
    {10, "track5", 4, {12, 13, 14}, "waypointsContainer5", "B5", {-5086.81f, 165.1f, 1698.4f}, 134.1f},
    {11, "track6", 5, {15, 16, 17}, "waypointsContainer8", "B5", {-1482, 160.6f, 1975.8f}, 10.65f},
    {12, "track1", 0, {0, 1, 2}, "waypointsContainer", "B1", {-1137, 61.9f, 371.4f}, 95.48f},
    {13, "track2", 1, {3, 4, 5}, "waypointsContainer2", "B2", {-3964.7f, 25.5f, 3015.1f}, 199.83f},
    {14, "track3", 0, {0, 1, 2}, "waypointsContainer", "B1", {-1137, 61.9f, 371.4f}, 95.48f},
};

// A trigger box a bike riding the road passes through: across the road, the surface well
// inside its height.
bool CoversRoad(const RoadProjection& r, const TrackBox& box) {
  // The box's position.y is its underside. With an underside at 10 and a height of 8, the road
  // surface must lie between 11 and 15. The angle test also rejects a box turned to face back down
  // the road.
  return r.onRoad() && box.size.x >= r.width && r.surfaceHeight >= box.position.y + 1 &&
         r.surfaceHeight <= box.position.y + box.size.y - 3 && Vector3::Angle(YawForward(box.yaw), r.forward) < 5;
}

// The files are loaded once and shared by the whole suite, so a test must only read set_ and
// geometry_; a change made in one would show up in those run after it.
class CommittedTracks : public ::testing::Test {
 protected:
  // Only records whether the load worked, leaving SetUp to fail each test with the stored error.
  // The geometries are built after the load because they are made from the loaded courses.
  static void SetUpTestSuite() {
    set_ = new TrackSet;
    std::string error;
    loaded_ = LoadTrackSet(TrackAssetDirectory(), *set_, error);
    error_ = new std::string(error);
    // Keyed by course rather than track, so tracks that share a course also share its geometry.
    for (const auto& c : set_->world.courses) geometry_[c.name] = new CourseGeometry(c);
  }
  static void TearDownTestSuite() {
    for (auto& [name, g] : geometry_) delete g;
    geometry_.clear();
    delete set_;
    delete error_;
  }
  // A fatal failure here makes gtest skip the test body, so the bodies can rely on a loaded set.
  void SetUp() override { ASSERT_TRUE(loaded_) << *error_; }

  // Goes from track name to course name to geometry. The name must be in the set, because the
  // result of FindTrack is followed without a null check.
  static const CourseGeometry& CourseOfTrack(const std::string& track) {
    return *geometry_.at(set_->FindTrack(track)->course);
  }
  static const CourseGeometry& CourseOfRoute(const std::string& route) {
    return *geometry_.at(set_->world.FindRoute(route)->course);
  }
  // Station of the first finish crossing that counts: a full lap for a line at the start.
  static float FirstCrossing(const CourseGeometry& g, const Vector3& finish) {
    float s = g.ProjectNear(finish, 30).station;
    // Stations wrap at the start, so a line beside it can project to either end of the lap. On a
    // 3000 m course, stations 20 and 2980 both give 3000, while 1200 stays 1200.
    return s < 50 || s > g.length() - 50 ? g.length() : s;
  }

  static TrackSet* set_;
  static bool loaded_;
  static std::string* error_;
  // Owns its geometries through raw pointers, which TearDownTestSuite deletes before clearing the
  // map.
  static std::map<std::string, CourseGeometry*> geometry_;
};

TrackSet* CommittedTracks::set_ = nullptr;
bool CommittedTracks::loaded_ = false;
std::string* CommittedTracks::error_ = nullptr;
std::map<std::string, CourseGeometry*> CommittedTracks::geometry_;

TEST_F(CommittedTracks, EveryLevelsFinishIsTheTablesAndLiesAcrossItsRoad) {
  for (const LevelRow& row : kLevelTable) {
    const TrackLevel* level = set_->FindLevel(row.level);
    ASSERT_NE(level, nullptr) << row.level;
    EXPECT_EQ(level->track, row.track) << row.level;
    EXPECT_EQ(level->finish.position, row.finish) << row.level;
    EXPECT_FLOAT_EQ(level->finish.yaw, row.finishYaw) << row.level;
    const CourseGeometry& g = CourseOfTrack(row.track);
    RoadProjection where;
    // The call fills in where, which the failure message and the width check below both read, so
    // it has to come first.
    EXPECT_TRUE(BoxLiesAcrossRoad(g, level->finish, 0.3f, 3.0f, &where))
        << "level " << row.level << ": lateral " << where.lateral << ", surface " << where.surfaceHeight
        << ", road heading " << YawOf(where.forward);
    // The line spans the whole road.
    EXPECT_GE(level->finish.size.x, where.width) << row.level;
  }
}

TEST_F(CommittedTracks, TheRaceFindsEverythingItNames) {
  std::string error;
  EXPECT_TRUE(CheckRaceRequirements(*set_, error)) << error;
  // Tracks 1, 3 and 7 are one course in three dressings.
  EXPECT_EQ(set_->FindTrack("track1")->course, set_->FindTrack("track3")->course);
  EXPECT_EQ(set_->FindTrack("track1")->course, set_->FindTrack("track7")->course);
  // A set drops duplicates, so a size of three proves that no two of these tracks share a theme.
  std::set<std::string> themes;
  for (const char* t : {"track1", "track3", "track7"}) themes.insert(set_->FindTrack(t)->theme);
  EXPECT_EQ(themes.size(), 3u);
  for (const LevelRow& row : kLevelTable)
    EXPECT_EQ(set_->FindTrack(row.track)->course, set_->world.FindRoute(row.route)->course)
        << "level " << row.level << ": the rivals' route is not on the player's track";
}

// The mini-map draws in the HUD's map frame: each layout's map camera must show the whole
// course, and only ground (beyond the terrain's edge it would show the bare backdrop).
TEST_F(CommittedTracks, EachMiniMapShowsItsWholeCourseOverGround) {
  const float aspect = TrackMapCamera::kAspect;
  const TrackTerrain& ground = set_->world.terrain;
  for (const TrackLayout& t : set_->tracks) {
    const TrackMapCamera& map = t.mapCamera;
    const float yaw = map.yaw * engine::kDeg2Rad;
    // The map's own axes laid flat on the ground: at yaw 0 up is +z and right is +x, at yaw 90 up
    // is +x and right is -z.
    const Vector3 up{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
    // The orthographic size is half the view's height. A size of 1000 with an aspect of 1.5 would
    // reach 1000 up and 1500 across from the centre.
    const float halfUp = map.orthographicSize, halfAcross = map.orthographicSize * aspect;
    const Vector3 centre{map.position.x, 0, map.position.z};
    // The signs pick out the four corners. Both the view and the ground are rectangles, so if the
    // corners lie over the ground, everything between them does too.
    for (float a : {-1.0f, 1.0f})
      for (float b : {-1.0f, 1.0f}) {
        Vector3 corner = centre + right * (a * halfAcross) + up * (b * halfUp);
        // A metre of slack: the files keep two decimals.
        bool over = corner.x > ground.originX - 1 && corner.x < ground.maxX() + 1 && corner.z > ground.originZ - 1 &&
                    corner.z < ground.maxZ() + 1;
        EXPECT_TRUE(over) << t.name << ": the map sees past the ground at " << corner.ToString();
      }
    for (const auto& point : set_->world.FindCourse(t.course)->points) {
      Vector3 d = Vector3{point.position.x, 0, point.position.z} - centre;
      // The dot products give the point's offset along the map's turned axes, so the limits hold
      // at any yaw. The assertion is fatal, which keeps a course that runs off the map from
      // reporting point after point.
      ASSERT_LE(std::fabs(Vector3::Dot(d, right)), halfAcross) << t.name << ": the course leaves the map at " << point.position.ToString();
      ASSERT_LE(std::fabs(Vector3::Dot(d, up)), halfUp) << t.name << ": the course leaves the map at " << point.position.ToString();
    }
  }
}

TEST_F(CommittedTracks, RoutesAreDenseClosedAndOnTheirRoads) {
  for (const auto& route : set_->world.routes) {
    const CourseGeometry& g = CourseOfRoute(route.name);
    EXPECT_GT(route.waypoints.size(), 100u) << route.name;
    float last = -1;
    for (size_t i = 0; i < route.waypoints.size(); ++i) {
      const TrackPose& w = route.waypoints[i];
      RoadProjection r = g.ProjectNear(w.position, 20, 100);
      // Fatal, because the height, heading and station read from r below mean nothing for a
      // waypoint that is off the road.
      ASSERT_TRUE(r.onRoad()) << route.name << " waypoint " << i;
      EXPECT_NEAR(r.surfaceHeight, w.position.y, 0.3f) << route.name << " waypoint " << i;
      EXPECT_LT(Vector3::Angle(YawForward(w.yaw), r.forward), 10.0f) << route.name << " waypoint " << i;
      // The first waypoint has none before it to compare with. From there stations must rise to
      // the end of the list, so a route may not cross the start partway through, where the station
      // drops back towards 0.
      if (i > 0) {
        EXPECT_GT(r.station, last) << route.name << " waypoint " << i << " goes backwards";
      }
      // The remainder pairs the last waypoint with the first, so the gap that closes the loop is
      // measured too: of 200 waypoints, number 199 is checked against number 0.
      const Vector3& next = route.waypoints[(i + 1) % route.waypoints.size()].position;
      EXPECT_LT(Vector3::Distance(w.position, next), 15.0f) << route.name << " gap after waypoint " << i;
      last = r.station;
    }
  }
}

TEST_F(CommittedTracks, StartGridsStandBehindTheStartLineFacingAlongTheRoad) {
  for (const LevelRow& row : kLevelTable) {
    const CourseGeometry& g = CourseOfTrack(row.track);
    // Slot 0 is the player and slots 1 to 3 are the rivals, which is how to read the slot numbers
    // in the failure messages.
    std::vector<TrackPose> grid = {set_->world.playerStarts.at(row.playerStart)};
    for (int i : row.rivalStarts) grid.push_back(set_->world.aiStarts.at(i));
    for (size_t i = 0; i < grid.size(); ++i) {
      RoadProjection r = g.ProjectNear(grid[i].position, 20, 100);
      ASSERT_TRUE(r.onRoad(-1.0f)) << "level " << row.level << " grid slot " << i;
      EXPECT_NEAR(r.surfaceHeight, grid[i].position.y, 0.2f) << "level " << row.level << " grid slot " << i;
      EXPECT_LT(Vector3::Angle(YawForward(grid[i].yaw), r.forward), 5.0f) << "level " << row.level;
      // Distance still to ride to the start line at station 0, going round the end of the lap: a
      // slot at station 2980 of a 3000 m course stands 20 m behind it, inside the 5 to 60 m
      // allowed.
      float behind = g.Ahead(r.station, 0);
      EXPECT_GT(behind, 5.0f) << "level " << row.level << " grid slot " << i;
      EXPECT_LT(behind, 60.0f) << "level " << row.level << " grid slot " << i;
      // Compares each slot only with those before it, so the four slots are checked as six pairs,
      // none of them twice.
      for (size_t j = 0; j < i; ++j)
        EXPECT_GT(Vector3::Distance(grid[i].position, grid[j].position), 4.0f) << "level " << row.level;
    }
  }
}

TEST_F(CommittedTracks, PositionCheckpointsAndRoadVolumesCoverTheirCourse) {
  for (const auto& course : set_->world.courses) {
    const CourseGeometry& g = *geometry_.at(course.name);
    EXPECT_GT(course.positionCheckpoints.size(), 10u) << course.name;
    // Starts below zero so that the first checkpoint may stand right at station 0. The comparison
    // below is strict, so two checkpoints at one station fail.
    float last = -1;
    for (const auto& p : course.positionCheckpoints) {
      RoadProjection r = g.ProjectNear(p.position, 20, 100);
      EXPECT_TRUE(CoversRoad(r, p)) << course.name << " position checkpoint at " << p.position.ToString();
      EXPECT_GT(r.station, last) << course.name;
      last = r.station;
    }
    for (const auto& v : course.roadVolumes) {
      EXPECT_EQ(v.kind, "roads");
      RoadProjection r = g.ProjectNear(v.position, 20, 100);
      EXPECT_TRUE(CoversRoad(r, v)) << course.name << " road volume at " << v.position.ToString();
    }
  }
}

TEST_F(CommittedTracks, CheckpointsLeadInOrderToTheFirstCrossingThatCounts) {
  for (const LevelRow& row : kLevelTable) {
    const TrackLevel* level = set_->FindLevel(row.level);
    const CourseGeometry& g = CourseOfTrack(row.track);
    float first = FirstCrossing(g, row.finish);
    // Starts at 0, not -1 as for the position checkpoints, so P1 must lie beyond the start line
    // itself.
    float last = 0;
    for (size_t i = 0; i < level->checkpoints.size(); ++i) {
      const TrackBox& p = level->checkpoints[i];
      std::string name = "P";
      name += std::to_string(i + 1);
      // The number comes from the place in the list, so P1, P2 and so on must be stored in riding
      // order with no gap.
      EXPECT_EQ(p.kind, name);
      RoadProjection r = g.ProjectNear(p.position, 20, 100);
      EXPECT_TRUE(CoversRoad(r, p)) << "level " << row.level << " " << p.kind;
      EXPECT_GT(r.station, last) << "level " << row.level << " " << p.kind;
      EXPECT_LT(r.station, first - 100) << "level " << row.level << " " << p.kind << " after the finish";
      last = r.station;
    }
    // A rival is counted at its finish only after passing more than 100 waypoints.
    const TrackRoute* route = set_->world.FindRoute(row.route);
    // Average distance between waypoints; dividing the first crossing by it estimates how many a
    // rival has passed by then. With 300 waypoints on 3000 m the spacing is 10, so a finish at
    // 1200 gives 120 and passes, while one at 900 gives 90 and fails. This needs the route and the
    // track to share a course, which TheRaceFindsEverythingItNames checks.
    float spacing = g.length() / route->waypoints.size();
    EXPECT_GT(first / spacing, 100.0f) << "level " << row.level;
  }
}

TEST_F(CommittedTracks, BrakeZonesLieOnTheRoadsOfTheirRoutes) {
  // Gathers, for each zone set, the courses of all the routes that use it. Rows that repeat a
  // route add nothing new.
  std::map<std::string, std::set<std::string>> courses;
  for (const LevelRow& row : kLevelTable) courses[row.brakeZones].insert(set_->world.FindRoute(row.route)->course);
  for (const auto& [name, expected] : courses) {
    const TrackBrakeZoneSet* zones = set_->world.FindBrakeZones(name);
    ASSERT_NE(zones, nullptr) << name;
    std::set<std::string> found;
    for (const auto& z : zones->zones) {
      bool onOne = false;
      for (const auto& c : expected) {
        RoadProjection r = geometry_.at(c)->ProjectNear(z.box.position, 20, 60);
        // The comma puts both steps under the if. There is no early exit, so a zone that lies on
        // several of the expected courses counts for each of them.
        if (r.onRoad()) onOne = true, found.insert(c);
      }
      EXPECT_TRUE(onOne) << name << " zone at " << z.box.position.ToString();
      EXPECT_GT(z.speed, 30.0f);
      EXPECT_LT(z.speed, 320.0f);
    }
    // Only expected courses are put into found, so a difference here means that some course has no
    // zone from this set on its road.
    EXPECT_EQ(found, expected) << name << " should cover every route it serves";
  }
}

TEST_F(CommittedTracks, TheGroundMeetsTheRoadWithoutCoveringIt) {
  const TrackTerrain& t = set_->world.terrain;
  for (const auto& [name, g] : geometry_) {
    // worstAbove begins far below zero because the ground should stay under the road: begun at 0
    // it could not drop to the -0.2 required, and the test would fail on good ground.
    float worstAbove = -1e9f, worstBelow = 0, aboveAt = 0, belowAt = 0;
    for (float s = 0; s < g->length(); s += 7) {
      RoadProjection c = g->At(s);
      Vector3 right{c.forward.z, 0, -c.forward.x};
      // Samples from edge to edge: a road 12 wide is measured at -6, -3, 0, 3 and 6 from its
      // centre line. Banking tilts the surface, so the centre alone would miss ground showing
      // through at the lower edge.
      for (float f : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f}) {
        float lateral = f * c.width;
        Vector3 p = c.center + right * lateral;
        float road = BankedHeight(c.center.y, lateral, c.bank);
        float ground = t.HeightAt(p.x, p.z);
        if (ground - road > worstAbove) worstAbove = ground - road, aboveAt = s;
        if (road - ground > worstBelow) worstBelow = road - ground, belowAt = s;
      }
    }
    EXPECT_LT(worstAbove, -0.2f) << name << ": the ground comes through the road at station " << aboveAt;
    // Beside a pond the bank drops away steeply; nowhere does the road stand on stilts.
    EXPECT_LT(worstBelow, 10.0f) << name << ": the road floats above the ground at station " << belowAt;
  }
}

TEST_F(CommittedTracks, RoadsAreRideable) {
  for (const auto& [name, g] : geometry_) {
    for (float s = 0; s < g->length(); s += 5) {
      // The limit is a climb or drop of 7.5 m in 100 m; the absolute value treats both directions
      // alike.
      ASSERT_LT(std::fabs(g->Grade(s)), 0.075f) << name << " too steep at " << s;
      // Curvature is one over the radius, so this asks for bends wider than 55 m: a 50 m bend
      // gives 0.02, above the limit of about 0.018.
      ASSERT_LT(std::fabs(g->Curvature(s, 20)), 1.0f / 55) << name << " too tight at " << s;
    }
  }
}

TEST_F(CommittedTracks, DressingStaysOffTheRoadsAndHurdlesOffTheRivalsLanes) {
  // How far the nearest road edge is from a point (negative on a road).
  auto gapToRoad = [&](const Vector3& p) {
    // Stays this large when no road is found within reach, so a point far from every course passes
    // the gap check.
    float best = 1e9f;
    for (const auto& [name, g] : geometry_) {
      RoadProjection r = g->Project(p, 300);
      // A negative segment means the projection found no road. Otherwise the gap is taken from the
      // road's edge: on a road 12 wide, a lateral of 9 gives 3 and a lateral of 4 gives -2.
      if (r.segment >= 0) best = std::min(best, std::fabs(r.lateral) - r.width / 2);
    }
    return best;
  };
  // The footprint of a box: its corners and the middles of its sides.
  auto footprint = [](const TrackBox& b) {
    // Nine points in all, the box's centre among them, turned with the box's yaw. The centre
    // matters for a large box that straddles a road with its rim clear on both sides.
    std::vector<Vector3> pts;
    Vector3 f = YawForward(b.yaw) * (b.size.z / 2), r = YawRight(b.yaw) * (b.size.x / 2);
    for (float i : {-1.f, 0.f, 1.f})
      for (float j : {-1.f, 0.f, 1.f}) pts.push_back(b.position + f * i + r * j);
    return pts;
  };
  for (const auto& track : set_->tracks) {
    for (const auto* list : {&track.obstacles, &track.scenery, &track.gameover})
      for (const auto& o : *list)
        for (const Vector3& p : footprint(o))
          EXPECT_GT(gapToRoad(p), 0.5f) << track.name << " " << o.kind << " on a road at " << o.position.ToString();
    // Without this a track with no such boxes would pass the loops here, having nothing to check.
    EXPECT_FALSE(track.gameover.empty()) << track.name;
    const CourseGeometry& g = *geometry_.at(track.course);
    for (const auto& w : track.gameover) {
      RoadProjection r = g.Project(w.position, 300);
      EXPECT_LT(w.position.y, r.surfaceHeight - 4) << track.name << " water not below the road";
    }
  }
  for (const LevelRow& row : kLevelTable) {
    const CourseGeometry& g = CourseOfTrack(row.track);
    for (const auto& h : set_->FindLevel(row.level)->hurdles) {
      RoadProjection r = g.ProjectNear(h.position, 10, 60);
      ASSERT_TRUE(r.onRoad()) << "level " << row.level;
      // Measures from the centre line to the hurdle's nearer side, keeping 5 m clear on each side
      // of the line. A hurdle 4 wide at lateral 9 leaves 7 and passes; at lateral 6 it leaves 4
      // and fails.
      EXPECT_GT(std::fabs(r.lateral) - h.size.x / 2, 5.0f) << "level " << row.level << " hurdle in a rival's lane";
    }
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A copy of the committed files in a scratch folder, to damage.
class ScratchTracks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs going on at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("tracks-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // Overwriting lets a folder left by an earlier run with the same process id be used again;
    // without it copy_file would throw on the first file already there.
    for (const auto& e : std::filesystem::directory_iterator(TrackAssetDirectory()))
      std::filesystem::copy_file(e.path(), dir_ / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ScratchTracks, ADamagedOrMissingFileIsNamedAndNothingIsHalfLoaded) {
  TrackSet set;
  std::string error;
  // A good load comes first, so that the failed loads below have something in set that they could
  // spoil.
  ASSERT_TRUE(LoadTrackSet(dir_.string(), set, error)) << error;
  size_t courses = set.world.courses.size();

  {
    // The text stops in the middle of an object, so it cannot parse. The enclosing braces close
    // the stream, which puts the text on disk before the loader reads it.
    std::ofstream f(dir_ / "levels.json", std::ios::trunc);
    f << "{\"format\": \"bikerace-levels\", \"version\": 1, \"levels\": [{\"level\": 0";
  }
  EXPECT_FALSE(LoadTrackSet(dir_.string(), set, error));
  EXPECT_NE(error.find("levels.json: not valid JSON"), std::string::npos) << error;
  EXPECT_EQ(set.world.courses.size(), courses) << "the set loaded before is kept";

  std::filesystem::remove(dir_ / "track6.json");
  // Puts the good level file back, so that the missing track file is the only damage left to
  // report.
  std::filesystem::copy_file(TrackAssetDirectory() + "/levels.json", dir_ / "levels.json",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_FALSE(LoadTrackSet(dir_.string(), set, error));
  EXPECT_NE(error.find("track6.json: cannot open"), std::string::npos) << error;

  // Track files that name a course the world does not have, or call themselves another track.
  auto rewrite = [&](const char* from, const char* to) {
    // Reads from the asset folder, not the scratch one, so each call starts from the undamaged
    // text and drops the change made by the call before.
    std::ifstream in(TrackAssetDirectory() + "/track6.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replaces the first match only. The text must contain it: if find fails, replace throws
    // out_of_range and the test fails.
    text.replace(text.find(from), std::string(from).size(), to);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next load.
    std::ofstream(dir_ / "track6.json", std::ios::trunc) << text;
  };
  // The quotes are part of the search, so only a whole JSON string matches, not a longer name that
  // contains it.
  rewrite("\"course6\"", "\"course9\"");
  EXPECT_FALSE(LoadTrackSet(dir_.string(), set, error));
  EXPECT_NE(error.find("track \"track6\": no course named \"course9\""), std::string::npos) << error;
  rewrite("\"track6\"", "\"track5\"");
  EXPECT_FALSE(LoadTrackSet(dir_.string(), set, error));
  EXPECT_NE(error.find("track6.json: names itself \"track5\""), std::string::npos) << error;
  // After four failed loads the set still has the course count of the first, good one.
  EXPECT_EQ(set.world.courses.size(), courses);
}

}  // namespace
}  // namespace game

#include "world_design.h"

#include <stdexcept>

namespace trackgen {

const std::vector<FinishLine>& FinishLines() {
  // Positions and headings as the level table gives them.
  static const std::vector<FinishLine> lines = {
      {"A", -1137.0f, 61.9f, 371.4f, 95.48f},        // levels 0, 2, 6, 8, 12, 14
      {"B", -5115.0f, 48.9f, 3601.0f, -10.86f},      // level 1
      {"C", -3964.7f, 25.5f, 3015.1f, 199.83f},      // levels 7, 13
      {"D", -3533.69f, 129.6f, 1811.0f, -26.64f},    // level 3
      {"E", -3203.4f, 137.2f, 1541.7f, -97.93f},     // level 9
      {"F", -5086.81f, 165.1f, 1698.4f, 134.1f},     // levels 4, 10
      {"G", -1482.0f, 160.6f, 1975.8f, 10.65f},      // levels 5, 11
  };
  return lines;
}

const FinishLine& Finish(const std::string& id) {
  for (const auto& f : FinishLines())
    if (f.id == id) return f;
  throw std::runtime_error("no finish line " + id);
}

const std::vector<LevelPlan>& Levels() {
  static const std::vector<LevelPlan> levels = {
      {0, "track1", "A", 1, 120},  {1, "track2", "B", 1, 120},  {2, "track3", "A", 1, 120},
      {3, "track4", "D", 1, 160},  {4, "track5", "F", 1, 160},  {5, "track6", "G", 1, 160},
      {6, "track7", "A", 1, 200},  {7, "track2", "C", 2, 200},  {8, "track3", "A", 2, 200},
      {9, "track4", "E", 2, 280},  {10, "track5", "F", 2, 200}, {11, "track6", "G", 2, 280},
      {12, "track1", "A", 2, 320}, {13, "track2", "C", 2, 320}, {14, "track3", "A", 3, 320},
  };
  return levels;
}

const std::vector<TrackPlan>& Tracks() {
  static const std::vector<TrackPlan> tracks = {
      {"track1", "course1", "meadow"}, {"track2", "course2", "coast"},  {"track3", "course1", "autumn"},
      {"track4", "course4", "canyon"}, {"track5", "course5", "alpine"}, {"track6", "course6", "forest"},
      {"track7", "course1", "dusk"},
  };
  return tracks;
}

const std::vector<RoutePlan>& Routes() {
  static const std::vector<RoutePlan> routes = {
      {"waypointsContainer", "course1"},  {"waypointsContainer2", "course2"}, {"waypointsContainer3", "scenic"},
      {"waypointsContainer4", "course4"}, {"waypointsContainer5", "course5"}, {"waypointsContainer8", "course6"},
  };
  return routes;
}

namespace {
Knot At(float x, float z) {
  Knot k;
  k.x = x;
  k.z = z;
  return k;
}
Knot Straight(float x, float z, float yaw, float before, float after) {
  Knot k = At(x, z);
  k.yaw = yaw;
  k.straightBefore = before;
  k.straightAfter = after;
  return k;
}
Knot Line(const std::string& id, float before, float after) {
  const FinishLine& f = Finish(id);
  Knot k;
  k.x = f.x;
  k.z = f.z;
  k.yaw = f.yaw;
  k.height = f.y;
  k.straightBefore = before;
  k.straightAfter = after;
  return k;
}
}  // namespace

std::vector<CourseDesign> CourseDesigns() {
  std::vector<CourseDesign> c;
  // South-east: rolling farmland, shared by three dressings. Counter-clockwise: the long
  // start straight east, a hairpin north, fast sweepers across the top, a western loop back.
  c.push_back({"course1", 15.0f,
               {Line("A", 260, 280), Straight(-700, 520, -8, 0, 180), At(-760, 930), Straight(-1000, 1130, -95, 60, 120),
                At(-1330, 1060), At(-1560, 1170), At(-1800, 1070), Straight(-2080, 1160, -100, 60, 60),
                At(-2330, 1000), Straight(-2380, 720, 180, 100, 160), At(-2260, 380), Straight(-1980, 240, 95, 80, 120),
                At(-1660, 330)}});
  // North-west: the lowlands by the sea; B, then the long way round by the cliffs to C.
  c.push_back({"course2", 15.0f,
               {Line("B", 240, 200), At(-5020, 3990), Straight(-4760, 4040, 100, 60, 200), At(-4420, 3900),
                At(-4280, 3700), At(-4050, 3760), Straight(-3800, 3920, 80, 40, 40), At(-3620, 3760),
                Straight(-3640, 3450, 200, 80, 60), At(-3830, 3330), Line("C", 180, 220), At(-4160, 2700),
                Straight(-4500, 2650, -85, 60, 260), At(-5100, 2700), At(-5290, 2900), At(-5200, 3150)}});
  // Centre: the high ground; E, a right-hander, then D.
  c.push_back({"course4", 14.0f,
               {Line("D", 180, 150), At(-3700, 2150), Straight(-3560, 2420, 60, 60, 160), At(-3160, 2470),
                At(-3000, 2280), At(-2800, 2420), At(-2620, 2250), Straight(-2640, 1980, 185, 60, 120),
                At(-2850, 1760), At(-2680, 1560), At(-2760, 1340), At(-2960, 1420), Line("E", 140, 60)}});
  // West: across the plateau and down the valley.
  c.push_back({"course5", 14.0f,
               {Line("F", 200, 220), At(-4640, 1280), Straight(-4480, 1060, 110, 60, 120), At(-4250, 1200),
                At(-4330, 1500), At(-4240, 1800), Straight(-4420, 2150, -40, 80, 100), At(-4800, 2350),
                At(-5100, 2200), At(-5250, 2400), At(-5480, 2250), At(-5400, 1950)}});
  // East: wooded hills, a climb to the north and the descent through the trees.
  c.push_back({"course6", 14.0f,
               {Line("G", 200, 260), At(-1330, 2500), At(-1150, 2750), Straight(-1350, 2930, -80, 60, 200),
                At(-1750, 2820), At(-2000, 2930), At(-2300, 2800), Straight(-2330, 2480, 190, 80, 120),
                At(-2180, 2200), At(-2350, 1950), At(-2200, 1700), Straight(-1900, 1560, 100, 60, 120),
                At(-1600, 1650)}});
  // South-west: a scenic road no race rides (its route is only shown).
  c.push_back({"scenic", 10.0f,
               {At(-3000, 400), At(-3300, 250), At(-3700, 300), At(-4100, 200), At(-4500, 300), At(-4900, 250),
                At(-5150, 450), At(-5000, 750), At(-4600, 820), At(-4200, 700), At(-3800, 800), At(-3400, 750),
                At(-3050, 650)}});
  return c;
}

std::vector<HeightControl> HeightControls() {
  std::vector<HeightControl> h;
  for (const auto& f : FinishLines()) h.push_back({f.x, f.z, f.y});
  // Broad shape: lowlands to the north and sea side, a plateau in the west, hills in the east.
  h.push_back({-4400, 3500, 35});
  h.push_back({-3000, 3200, 60});
  h.push_back({-4200, 500, 95});
  h.push_back({-2700, 700, 85});
  h.push_back({-1500, 800, 75});
  h.push_back({-1800, 2600, 140});
  h.push_back({-4800, 2100, 150});
  h.push_back({-3200, 2200, 140});
  return h;
}

}  // namespace trackgen

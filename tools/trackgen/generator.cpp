/*
 * Builds the whole game world from the design tables: courses, routes, brake zones, start grids,
 * ponds, terrain, levels and track dressings, along with a text report. Generate runs the steps in
 * order and the other functions each make one part, mostly by placing boxes at a station and
 * lateral offset on a course. The courses are shaped first, and CourseInfo and RoadIndex then
 * serve the later steps. Ponds must exist before the terrain, which digs their beds, and the
 * terrain before the layouts, which stand their objects on it. DrawMap paints the finished result
 * as a picture for checking.
 */
#include "generator.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>

#include "course_shape.h"
#include "land.h"
#include "map_image.h"
#include "scenes/track_geometry.h"
#include "scenes/track_mesh.h"
#include "world_design.h"

namespace trackgen {
namespace {

using engine::Vector3;
using game::CourseGeometry;
using game::RoadProjection;
using game::TrackBox;
using game::TrackPose;

// What the rivals are designed to: cornering and braking they can hold with margin.
constexpr float kRivalCornering = 10.5f;  // m/s² sideways
constexpr float kRivalBraking = 8.0f;     // m/s²
constexpr float kRivalAccel = 4.0f;      // m/s², for the lap-time estimate only
constexpr float kFastestRival = 320.0f;  // km/h: zones at or above this slow nobody
// A nominal distance; MakeRoute adjusts it so that a whole number of waypoints closes the loop.
constexpr float kWaypointSpacing = 10.0f;

// Bounds and cell size of the height grid in metres. Both edges carry vertices, so 5300 m by 4500
// m at 25 m gives 213 columns and 181 rows.
struct Terrain {
  float minX = -5700, minZ = -200, maxX = -400, maxZ = 4300, cell = 25;
};

// The attribute lets the compiler check the arguments against the format. Results longer than 511
// characters are cut.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// A box standing on the road at a station and lateral offset, its bottom `below` under the surface.
TrackBox RoadBox(const CourseGeometry& geo, float station, float lateral, Vector3 size, float below,
                 std::string kind = {}) {
  RoadProjection r = geo.At(station);
  // Forward turned a quarter in the ground plane: forward (0, 0, 1) gives right (1, 0, 0). A
  // positive lateral therefore lies to the right of the driving direction.
  Vector3 right{r.forward.z, 0, -r.forward.x};
  Vector3 p = r.center + right * lateral;
  // The height follows the tilt of the banked road at this offset, not the centre line, so boxes
  // near an edge neither float nor sink.
  p.y = game::BankedHeight(r.center.y, lateral, r.bank) - below;
  return {std::move(kind), p, game::YawOf(r.forward), size};
}

// Borrows RoadBox for position and heading; the size passed plays no part in either.
TrackPose RoadPose(const CourseGeometry& geo, float station, float lateral) {
  TrackBox b = RoadBox(geo, station, lateral, {1, 1, 1}, 0);
  return {b.position, b.yaw};
}

float Smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------------------------------
// Rivals' speed along a course: what the bends allow, then braking into them.
std::vector<float> AllowedSpeed(const CourseGeometry& geo, float step) {
  // A last stretch shorter than one step gets no sample.
  size_t n = static_cast<size_t>(geo.length() / step);
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) {
    float k = std::fabs(geo.Curvature(i * step, 40.0f));
    // From v² * k = sideways acceleration: a bend of 100 m radius allows sqrt(10.5 * 100) = 32.4
    // m/s, about 117 km/h. Near-zero curvature would make the quotient huge, so it is treated as
    // straight.
    v[i] = k > 1e-6f ? std::sqrt(kRivalCornering / k) : 1000.0f;
    // 100 m/s is 360 km/h, above kFastestRival, so an unhindered straight yields no brake zone.
    v[i] = std::min(v[i], 100.0f);
  }
  // Walks backward so that each sample can still brake to the speed of the next. The second pass
  // is needed because the course is a loop: a slow bend just after station 0 also limits the end
  // of the lap, which the first pass handled before reaching that bend.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t k = 0; k < n; ++k) {
      size_t i = n - 1 - k, next = (i + 1) % n;
      v[i] = std::min(v[i], std::sqrt(v[next] * v[next] + 2 * kRivalBraking * step));
    }
  return v;
}

// Cuts the lap into 25 m chunks and gives each the lowest allowed speed in it, rounded down to a
// multiple of 5 km/h. A chunk whose lowest speed is 32.4 m/s, or 116.6 km/h, becomes a zone of
// 115. Samples left over after the last full chunk get none.
std::vector<game::TrackBrakeZone> BrakeZones(const CourseGeometry& geo) {
  const float step = 5.0f, chunk = 25.0f;
  std::vector<float> v = AllowedSpeed(geo, step);
  std::vector<game::TrackBrakeZone> zones;
  int per = static_cast<int>(chunk / step);
  for (size_t start = 0; start + per <= v.size(); start += per) {
    float lo = *std::min_element(v.begin() + start, v.begin() + start + per);
    float kmh = std::floor(lo * 3.6f / 5.0f) * 5.0f;
    if (kmh >= kFastestRival) continue;
    float mid = (start + per * 0.5f) * step;
    float width = geo.At(mid).width + 12;
    // The box is 4 m longer than its chunk, so neighbours overlap and leave no gap in bends. It
    // also reaches 6 m past each road edge and 5 m below the surface.
    zones.push_back({RoadBox(geo, mid, 0, {width, 16, chunk + 4}, 5, "brake"), kmh});
  }
  return zones;
}

// Lap time of a rival at a top speed, as a point mass keeping to the zones.
float EstimateTime(const CourseGeometry& geo, const std::vector<game::TrackBrakeZone>& zones, float topKmh,
                   float fromStation, float distance, bool standingStart) {
  const float step = 2.0f;
  size_t n = static_cast<size_t>(distance / step);
  std::vector<float> limit(n);
  for (size_t i = 0; i < n; ++i) {
    // May run past the course length, since a lap is timed from the finish line's own station.
    float s = fromStation + i * step;
    float lim = topKmh / 3.6f;
    RoadProjection r = geo.At(s);
    for (const auto& z : zones) {
      Vector3 d = r.center - z.box.position;
      Vector3 f = game::YawForward(z.box.yaw), rt = game::YawRight(z.box.yaw);
      // Tests the centre line against the box in the box's own axes and ignores height. Where
      // zones overlap, the lowest speed wins.
      if (std::fabs(Vector3::Dot(d, f)) <= z.box.size.z / 2 && std::fabs(Vector3::Dot(d, rt)) <= z.box.size.x / 2)
        lim = std::min(lim, z.speed / 3.6f);
    }
    limit[i] = lim;
  }
  std::vector<float> v(n);
  float cur = standingStart ? 0.0f : limit[0];
  for (size_t i = 0; i < n; ++i) {
    // Forward pass: speed gained over one step from v² = u² + 2as, so a standing start reaches
    // sqrt(2 * 4 * 2) = 4 m/s at the first sample.
    cur = std::min(limit[i], std::sqrt(cur * cur + 2 * kRivalAccel * step));
    v[i] = cur;
  }
  // Backward pass: lowers the speeds ahead of a slower sample to what braking can manage. It must
  // follow the forward pass, whose speeds it cuts.
  for (size_t k = 1; k < n; ++k) {
    size_t i = n - 1 - k;
    v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * kRivalBraking * step));
  }
  double t = 0;
  // Uses the mean speed over each step, held to at least 1 m/s so that a crawl cannot blow up the
  // time.
  for (size_t i = 0; i + 1 < n; ++i) t += step / std::max(0.5f * (v[i] + v[i + 1]), 1.0f);
  return static_cast<float>(t);
}

// ---------------------------------------------------------------------------------------
struct CourseInfo {
  game::TrackCourse* course;
  CourseGeometry geo;
  std::vector<float> pins;
};

// The road points of every course, bucketed for the terrain pass.
class RoadIndex {
 public:
  struct Entry {
    float x, z, y, halfWidth, lowEdge;  // lowEdge: the lower road edge, banking included
  };
  // Copies the values it needs, so later changes to the courses do not reach the index.
  explicit RoadIndex(const std::vector<game::TrackCourse>& courses) {
    for (const auto& c : courses)
      for (size_t i = 0; i < c.points.size(); ++i) {
        const auto& a = c.points[i];
        const auto& b = c.points[(i + 1) % c.points.size()];
        for (int k = 0; k < 3; ++k) {  // every ~1.7 m so gaps between samples do not show
          float t = k / 3.0f;
          Vector3 p = Vector3::LerpUnclamped(a.position, b.position, t);
          float half = a.width * 0.5f;
          // How far the lower edge hangs under the centre line: 14 m wide and banked 7 degrees
          // gives 7 * tan(7°) = 0.86 m.
          float drop = half * std::tan(std::fabs(a.bank) * engine::kDeg2Rad);
          buckets_[Key(p.x, p.z)].push_back({p.x, p.z, p.y, half, p.y - drop});
        }
      }
  }
  // Calls fn for the entries in the square of cells around the point, not just those within the
  // radius, so callers must measure the distance themselves. A radius of 120 gives r = 3, or 7 by
  // 7 cells.
  template <typename Fn>
  void Near(float x, float z, float radius, Fn&& fn) const {
    int r = static_cast<int>(std::ceil(radius / kCell));
    auto [cx, cz] = Cell(x, z);
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        auto it = buckets_.find(Pack(cx + dx, cz + dz));
        if (it == buckets_.end()) continue;
        for (const Entry& e : it->second) fn(e);
      }
  }
  // Distance from the nearest road edge (negative on the road).
  float EdgeDistance(float x, float z, float radius = 200) const {
    // Stays at 1e9 when no road lies in the searched cells, which callers read as far away.
    float best = 1e9f;
    Near(x, z, radius, [&](const Entry& e) { best = std::min(best, std::hypot(e.x - x, e.z - z) - e.halfWidth); });
    return best;
  }

 private:
  static constexpr float kCell = 50;
  // Rounds down rather than toward zero, so x = -10 falls in cell -1 and the cells on both sides
  // of zero keep the same size.
  static std::pair<int, int> Cell(float x, float z) {
    return {static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))};
  }
  // Puts cx in the upper 32 bits and cz in the lower. The unsigned cast keeps the sign bits of a
  // negative cz from spilling over cx.
  static long long Pack(int cx, int cz) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }
  static long long Key(float x, float z) {
    auto [cx, cz] = Cell(x, z);
    return Pack(cx, cz);
  }
  std::map<long long, std::vector<Entry>> buckets_;
};

game::TrackTerrain BuildTerrain(const Land& land, const RoadIndex& roads, const std::vector<Pond>& ponds) {
  Terrain t;
  game::TrackTerrain out;
  out.originX = t.minX;
  out.originZ = t.minZ;
  out.cell = t.cell;
  out.columns = static_cast<int>((t.maxX - t.minX) / t.cell) + 1;
  out.rows = static_cast<int>((t.maxZ - t.minZ) / t.cell) + 1;
  // Stored row by row, with z choosing the row: index j * columns + i.
  out.heights.resize(static_cast<size_t>(out.columns) * out.rows);
  // A vertex may stand under the road anywhere in the cells around it: it must keep below the
  // lowest road surface within a cell diagonal.
  const float core = 30.0f, blend = 70.0f, reach = 37.0f;
  for (int j = 0; j < out.rows; ++j)
    for (int i = 0; i < out.columns; ++i) {
      float x = out.originX + i * t.cell, z = out.originZ + j * t.cell;
      float h = land.Detailed(x, z);
      float edge = 1e9f, nearestY = 0, lowest = 1e9f;
      roads.Near(x, z, core + blend + 20, [&](const RoadIndex::Entry& e) {
        float d = std::hypot(e.x - x, e.z - z);
        // Two measures come out of one search: the nearest road edge steers the blending, while
        // the lowest edge within reach decides how deep the ground must lie. The reach of 37 m
        // covers the cell diagonal of 25 * sqrt(2) = 35.4 m.
        if (d - e.halfWidth < edge) {
          edge = d - e.halfWidth;
          nearestY = e.lowEdge;
        }
        if (d <= reach + e.halfWidth) lowest = std::min(lowest, e.lowEdge);
      });
      if (edge < core + blend) {
        // Near a road the land is cut or filled to sit just under it, then eases back.
        float bed = (lowest < 1e8f ? lowest : nearestY) - 0.8f;
        // Zero up to 30 m from the road edge, where the ground equals the bed, and one at 100 m,
        // where it is the plain land. At 65 m it is 0.5, halfway between the two.
        float w = Smoothstep(core, core + blend, edge);
        h = bed + (h - bed) * w;
        if (edge < core) h = std::min(h, bed);
      }
      for (const Pond& p : ponds) {
        float d = std::hypot(p.centre.x - x, p.centre.z - z);
        // Digs a bowl, 0.5 m under centre.y at the rim and 3.5 m in the middle; halfway out it is
        // 2.75 m. The min only ever lowers ground, and vertices within 3 m of a road edge are left
        // alone so the road keeps its bed.
        if (d < p.radius && edge > 3.0f) h = std::min(h, p.centre.y - 0.5f - 3.0f * (1 - (d / p.radius) * (d / p.radius)));
      }
      out.heights[static_cast<size_t>(j) * out.columns + i] = h;
    }
  return out;
}

// Ponds off the outside of a few bends, where running wide ends in the water.
std::vector<Pond> PlacePonds(const CourseInfo& c, const RoadIndex& roads, int count) {
  struct Site {
    float station, curvature;
  };
  std::vector<Site> sites;
  for (float s = 0; s < c.geo.length(); s += 10) {
    float k = c.geo.Curvature(s, 60);
    // Keeps bends tighter than 450 m radius.
    if (std::fabs(k) > 1.0f / 450.0f) sites.push_back({s, k});
  }
  // Tightest bends first, since the loop below takes sites greedily until it has count ponds. It
  // may end with fewer.
  std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return std::fabs(a.curvature) > std::fabs(b.curvature); });
  std::vector<Pond> out;
  for (const Site& site : sites) {
    if (static_cast<int>(out.size()) >= count) break;
    bool apart = true;
    for (const Pond& p : out)
      if (std::fabs(c.geo.Wrap(site.station - c.geo.Project(p.centre).station)) < 600 &&
          std::fabs(c.geo.Wrap(c.geo.Project(p.centre).station - site.station)) < 600)
        apart = false;
    if (!apart || site.station < 300 || site.station > c.geo.length() - 300) continue;
    RoadProjection r = c.geo.At(site.station);
    Vector3 right{r.forward.z, 0, -r.forward.x};
    float radius = 24;
    float side = site.curvature > 0 ? -1.0f : 1.0f;  // outside of the bend
    // Puts the rim 6 m from the road edge. The check below asks for 5 m to any road, so the pond's
    // own road passes with a metre to spare.
    Vector3 centre = r.center + right * (side * (r.width * 0.5f + 6 + radius));
    // Keep clear of every road but the edge it lies by.
    if (roads.EdgeDistance(centre.x, centre.z) < radius + 5) continue;
    // Sets the pond 7 m below the road; BuildTerrain digs down from this height.
    centre.y = r.center.y - 7.0f;
    out.push_back({c.course->name, centre, radius, game::YawOf(r.forward)});
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Course furniture.
void AddPositionCheckpoints(CourseInfo& c) {
  float spacing = 200;
  // Rounds down and then stretches the spacing to fit the loop: 4100 m gives 20 checkpoints 205 m
  // apart. The course must be at least 200 m long, or n would be zero.
  int n = static_cast<int>(c.geo.length() / spacing);
  spacing = c.geo.length() / n;
  for (int i = 0; i < n; ++i) {
    float s = 100 + i * spacing;
    if (s > c.geo.length() - 60) break;
    c.course->positionCheckpoints.push_back(
        RoadBox(c.geo, s, 0, {c.geo.At(s).width + 10, 10, 6}, 3, "position"));
  }
}

// Covers the level stretches with boxes of limited length. It walks the lap in 10 m steps, opens a
// run at the first flat sample and closes it at the next one that is too steep or too banked.
void AddRoadVolumes(CourseInfo& c) {
  const float step = 10, maxLen = 50;
  float L = c.geo.length();
  auto flat = [&](float s) {
    RoadProjection r = c.geo.At(s);
    return std::fabs(c.geo.Grade(s)) <= 0.03f && std::fabs(r.bank) <= 2.5f;
  };
  // A negative value means no run is open.
  float runStart = -1;
  auto close = [&](float runEnd) {
    float len = runEnd - runStart;
    if (len < 20) return;
    // Splits a run into equal pieces of at most 50 m: 120 m becomes three of 40 m. Short pieces
    // keep a straight box close to a curving road.
    int pieces = static_cast<int>(std::ceil(len / maxLen));
    float piece = len / pieces;
    for (int k = 0; k < pieces; ++k) {
      float mid = runStart + piece * (k + 0.5f);
      c.course->roadVolumes.push_back(RoadBox(c.geo, mid, 0, {c.geo.At(mid).width + 2, 6, piece + 2}, 2, "roads"));
    }
  };
  for (float s = 0; s < L; s += step) {
    bool f = flat(s);
    if (f && runStart < 0) runStart = s;
    if (!f && runStart >= 0) {
      close(s);
      runStart = -1;
    }
  }
  // A run still open at the end stops one step before the line and is not joined with one starting
  // at station 0.
  if (runStart >= 0) close(L - step);
}

game::TrackRoute MakeRoute(const std::string& name, const CourseInfo& c) {
  game::TrackRoute r;
  r.name = name;
  r.course = c.course->name;
  // 4004 m gives 400 waypoints 10.01 m apart, so the gap from the last to the first matches the
  // others.
  int n = static_cast<int>(std::lround(c.geo.length() / kWaypointSpacing));
  float spacing = c.geo.length() / n;
  for (int i = 0; i < n; ++i) r.waypoints.push_back(RoadPose(c.geo, 5 + i * spacing, 0));
  return r;
}

// The grid behind the start line: three rivals in three lanes, the player behind them.
void StartGrid(const CourseInfo& c, TrackPose& player, TrackPose rivals[3]) {
  float L = c.geo.length();
  // Keeps the outer lanes at least 3.5 m from the road edge: a 14 m road gives 3.5 m instead of 4.
  float lane = std::min(4.0f, c.geo.At(0).width * 0.5f - 3.5f);
  rivals[0] = RoadPose(c.geo, L - 12, -lane);
  rivals[1] = RoadPose(c.geo, L - 20, 0);
  rivals[2] = RoadPose(c.geo, L - 28, lane);
  player = RoadPose(c.geo, L - 38, lane * 0.4f);
}

// ---------------------------------------------------------------------------------------
// Dressing.
struct Theme {
  std::string obstacle;
  Vector3 obstacleSize;
  std::vector<std::pair<std::string, Vector3>> scenery;  // kinds with their sizes
  int sceneryCount;
  float mapYaw;
};

// Picks the dressing by theme name; a name that matches none gets the last set. The order of the
// scenery kinds matters, because MakeLayout favours the first ones.
Theme ThemeOf(const std::string& name, float startYaw) {
  if (name == "meadow")
    return {"haybale", {2.2f, 1.4f, 1.4f}, {{"tree", {3, 10, 3}}, {"bush", {3, 2, 3}}, {"house", {10, 7, 8}}}, 260, 0};
  if (name == "autumn")
    return {"tyres", {1.4f, 1.2f, 1.4f}, {{"tree", {3, 9, 3}}, {"rock", {5, 3, 4}}, {"house", {9, 6, 8}}}, 240,
            std::round(startYaw)};
  if (name == "dusk")
    return {"barrel", {1.0f, 1.3f, 1.0f}, {{"pine", {3, 13, 3}}, {"lamp", {0.6f, 8, 0.6f}}, {"rock", {4, 2.5f, 4}}},
            220, 180};
  if (name == "coast")
    return {"buoy", {1.6f, 1.6f, 1.6f}, {{"palm", {2, 11, 2}}, {"rock", {6, 3, 5}}, {"house", {9, 6, 9}}}, 220, 0};
  if (name == "canyon")
    return {"crate", {1.5f, 1.5f, 1.5f}, {{"rock", {8, 6, 7}}, {"cactus", {1.5f, 5, 1.5f}}, {"mesa", {30, 18, 25}}}, 160, 0};
  if (name == "alpine")
    return {"snowbank", {3, 1.2f, 1.5f}, {{"pine", {3, 14, 3}}, {"rock", {6, 4, 5}}, {"chalet", {11, 8, 9}}}, 260, 0};
  return {"log", {3, 0.8f, 0.8f}, {{"pine", {3, 15, 3}}, {"tree", {4, 12, 4}}, {"bush", {3, 2, 3}}}, 320, 0};
}

// The start: barriers along both sides of the road from behind the grid to past the line, and
// groups of spectators behind them, beyond the start's billboards; the grandstand's stretch
// has neither (its front is the barrier, its rows the crowd, and a fence before it would leave
// a lane a bike could not turn in). Stations are negative before the line.
void StartFencesAndCrowds(game::TrackLayout& t, const CourseGeometry& geo, const game::TrackTerrain& terrain,
                          float standFrom, float standTo) {
  constexpr float kLength = 8.0f, kFrom = -104.0f, kTo = 48.0f;
  const float fenceOff = game::kRoadShoulder + game::kRoadBank + 4.5f;
  const float crowdOff = fenceOff + 2.2f;
  int segment = 0;
  for (float s = kFrom; s < kTo; s += kLength, ++segment) {
    float station = s + kLength * 0.5f;
    // Stations before the line are wrapped to the end of the lap.
    if (station < 0) station += geo.length();
    float half = geo.At(station).width * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
      // Replaces the road height from RoadBox with the ground's, as these stand beside the road
      // where the terrain differs.
      auto onGround = [&](TrackBox b) {
        b.position.y = terrain.HeightAt(b.position.x, b.position.z);
        t.scenery.push_back(b);
      };
      // Skips the left-hand stretches that overlap the grandstand. For -80 to -40 that drops the
      // five starting at -80 to -48, while those that merely touch its ends stay.
      if (side < 0 && s + kLength > standFrom && s < standTo) continue;
      onGround(RoadBox(geo, station, side * (half + fenceOff), {0.35f, 1.1f, kLength}, 0, "fence"));
      // Every third stretch is left open, so the crowd stands in groups.
      if ((segment + (side > 0 ? 1 : 0)) % 3 == 2) continue;
      // The side shifts the gaps by one stretch, so openings on the left and right do not face
      // each other.
      onGround(RoadBox(geo, station, side * (half + crowdOff), {2.4f, 1.85f, kLength}, 0, "crowd"));
    }
  }
}

// The map camera frames the course (turned by the map's yaw) in the shape of the race HUD's
// mini-map frame with a little room, and is moved, if need be, so that what it shows stays
// over the terrain (beyond its edge there is nothing to draw).
constexpr float kMapAspect = game::TrackMapCamera::kAspect;

void FitMapCamera(game::TrackMapCamera& map, float minX, float maxX, float minZ, float maxZ,
                  const game::TrackTerrain& terrain) {
  const float yaw = map.yaw * engine::kDeg2Rad;
  const float c = std::fabs(std::cos(yaw)), s = std::fabs(std::sin(yaw));
  const float w = maxX - minX, h = maxZ - minZ;
  // Size of the box around the turned course rectangle. At a yaw of 90 degrees the two extents
  // simply swap.
  const float across = w * c + h * s, up = w * s + h * c;  // the course's extent on the map
  // Half the height shown. The width shown is this times the aspect, so a wide course is divided
  // by the aspect before the larger need is taken; 1.12 adds the margin.
  const float half = std::max(up * 0.5f, across * 0.5f / kMapAspect) * 1.12f;
  map.orthographicSize = half;
  // The view's extent over the ground, along x and z.
  const float ex = c * half * kMapAspect + s * half, ez = s * half * kMapAspect + c * half;
  // Moves the centre just far enough for the view to stay inside the terrain. Where the terrain is
  // narrower than the view that is impossible, so it is centred instead.
  auto within = [](float centre, float extent, float lo, float hi) {
    return hi - lo < 2 * extent ? (lo + hi) / 2 : std::clamp(centre, lo + extent, hi - extent);
  };
  map.position.x = within((minX + maxX) / 2, ex, terrain.originX, terrain.maxX());
  map.position.z = within((minZ + maxZ) / 2, ez, terrain.originZ, terrain.maxZ());
}

game::TrackLayout MakeLayout(const TrackPlan& plan, int variant, const CourseInfo& c, const RoadIndex& roads,
                             const std::vector<Pond>& ponds, const game::TrackTerrain& terrain) {
  game::TrackLayout t;
  t.name = plan.name;
  t.course = plan.course;
  t.theme = plan.theme;
  Theme theme = ThemeOf(plan.theme, game::YawOf(c.geo.At(0).forward));

  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, maxY = -1e9f;
  for (const auto& p : c.course->points) {
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minZ = std::min(minZ, p.position.z);
    maxZ = std::max(maxZ, p.position.z);
    maxY = std::max(maxY, p.position.y);
  }
  // Must be set before FitMapCamera, which reads the yaw. That call sets only x, z and the size,
  // so the height follows after it.
  t.mapCamera.yaw = theme.mapYaw;
  FitMapCamera(t.mapCamera, minX, maxX, minZ, maxZ, terrain);
  t.mapCamera.position.y = maxY + 500;

  // Obstacles: short rows on the outside of bends, a little off the road; each dressing
  // picks its own bends.
  int bend = 0;
  for (float s = 200; s < c.geo.length() - 150; s += 20) {
    float k = c.geo.Curvature(s, 40);
    if (std::fabs(k) < 1.0f / 500.0f) continue;
    // Variant 0 takes bends 0, 3, 6 and variant 1 takes 1, 4, 7. The jumps in s move past a bend
    // already dealt with, though one longer than the jump counts again.
    if (bend++ % 3 != variant % 3) {
      s += 120;
      continue;
    }
    float side = k > 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 5; ++i) {
      float ss = s + i * 8;
      // Leaves 2.5 m between road edge and obstacle: a 14 m road and a 2.2 m bale give 7 + 2.5 +
      // 1.1 = 10.6 m from the centre.
      float lateral = side * (c.geo.At(ss).width * 0.5f + 2.5f + theme.obstacleSize.x * 0.5f);
      t.obstacles.push_back(RoadBox(c.geo, ss, lateral, theme.obstacleSize, 0, theme.obstacle));
      t.obstacles.back().position.y = terrain.HeightAt(t.obstacles.back().position.x, t.obstacles.back().position.z);
    }
    s += 200;
  }

  for (const Pond& p : ponds) {
    if (p.course != plan.course) continue;
    t.gameover.push_back({"water", {p.centre.x, p.centre.y - 1.0f, p.centre.z}, p.yaw,
                          {p.radius * 1.7f, 1.0f, p.radius * 1.7f}});
  }

  // Scenery: scattered near the course, off every road and out of the water.
  std::mt19937 rng(static_cast<unsigned>(1000 + variant * 7919 + c.course->points.size()));
  std::uniform_real_distribution<float> u(0, 1);
  int placed = 0, tries = 0;
  // Rejected spots use up tries, so at 40 tries per item the loop ends even on crowded ground,
  // perhaps with fewer items.
  while (placed < theme.sceneryCount && tries++ < theme.sceneryCount * 40) {
    float s = u(rng) * c.geo.length();
    RoadProjection r = c.geo.At(s);
    Vector3 right{r.forward.z, 0, -r.forward.x};
    float side = u(rng) < 0.5f ? -1.0f : 1.0f;
    // The product of two draws leans toward zero, so things gather near the road, from 14 m to 274
    // m off its edge, and thin out with distance.
    float off = r.width * 0.5f + 14 + u(rng) * u(rng) * 260;
    Vector3 p = r.center + right * (side * off);
    if (!terrain.Contains(p.x, p.z) || roads.EdgeDistance(p.x, p.z) < 12) continue;
    bool wet = false;
    for (const Pond& pd : ponds)
      if (std::hypot(pd.centre.x - p.x, pd.centre.z - p.z) < pd.radius + 6) wet = true;
    if (wet) continue;
    // The same lean favours the first kind: of three, they are drawn about 70, 24 and 6 times in a
    // hundred. The min below guards the index should rounding reach the size.
    size_t pick = static_cast<size_t>(u(rng) * u(rng) * theme.scenery.size());
    const auto& [kind, size] = theme.scenery[std::min(pick, theme.scenery.size() - 1)];
    float scale = 0.8f + 0.4f * u(rng);
    if (kind == "house" || kind == "chalet" || kind == "mesa") scale = 1;
    // Large pieces need 30 m from the road edge. A rejected one is not swapped for another kind,
    // so they turn up less often than they are drawn.
    if ((kind == "house" || kind == "chalet" || kind == "mesa") && off < r.width * 0.5f + 30) continue;
    p.y = terrain.HeightAt(p.x, p.z);
    t.scenery.push_back({kind, p, std::round(u(rng) * 360) - 180, size * scale});
    ++placed;
  }
  // A grandstand by the start straight.
  TrackBox stand = RoadBox(c.geo, c.geo.length() - 60, -(c.geo.At(0).width * 0.5f + 16), {40, 9, 10}, 0, "grandstand");
  // After this turn the 40 m side runs along the road, covering stations -80 to -40, the range
  // handed to StartFencesAndCrowds below.
  stand.yaw = stand.yaw - 90;  // facing the road
  stand.position.y = terrain.HeightAt(stand.position.x, stand.position.z);
  t.scenery.push_back(stand);
  StartFencesAndCrowds(t, c.geo, terrain, -60.0f - 20.0f, -60.0f + 20.0f);
  return t;
}

}  // namespace

Generated Generate() {
  Generated g;
  Land land(HeightControls(), 28.0f, 900.0f);
  std::vector<ShapedCourse> shaped;
  for (const auto& d : CourseDesigns()) shaped.push_back(ShapeCourse(d, land));
  // All courses must be in the vector before the next loop takes pointers to them.
  for (auto& s : shaped) g.set.world.courses.push_back(s.course);
  std::vector<CourseInfo> info;
  for (size_t i = 0; i < shaped.size(); ++i)
    info.push_back({&g.set.world.courses[i], CourseGeometry(g.set.world.courses[i]), shaped[i].pinStations});
  auto course = [&](const std::string& name) -> CourseInfo& {
    for (auto& c : info)
      if (c.course->name == name) return c;
    throw std::runtime_error("no course " + name);
  };

  // Report on the road itself.
  std::string& rep = g.report;
  for (auto& c : info) {
    float minR = 1e9f, minRAt = 0, maxGrade = 0, maxBank = 0, minCrest = 1e9f, minCrestAt = 0;
    for (float s = 0; s < c.geo.length(); s += 5) {
      float k = std::fabs(c.geo.Curvature(s, 20));
      if (k > 0 && 1 / k < minR) minR = 1 / k, minRAt = s;
      maxGrade = std::max(maxGrade, std::fabs(c.geo.Grade(s)));
      maxBank = std::max(maxBank, std::fabs(c.geo.At(s).bank));
      // Compares the grade 20 m before and after; a falling grade means a crest. Going from +3% to
      // -1% over 40 m gives a radius of 40 / 0.04 = 1000 m.
      float g0 = c.geo.Grade(s - 20), g1 = c.geo.Grade(s + 20);
      if (g1 < g0 - 1e-4f) {
        float r = 40 / (g0 - g1);
        if (r < minCrest) minCrest = r, minCrestAt = s;
      }
    }
    for (float s = 0; s < c.geo.length(); s += 5) {
      float k = std::fabs(c.geo.Curvature(s, 20));
      if (k > 1.0f / 70.0f) {
        auto at = c.geo.At(s);
        rep += Format("  %s: bend r=%3.0f m at station %5.0f (%6.0f, %6.0f)\n", c.course->name.c_str(), 1 / k, s, at.center.x, at.center.z);
        // Skips ahead so that one bend does not fill the report with a line for every 5 m.
        s += 40;
      }
    }
    rep += Format("%-8s length %6.0f m  tightest bend r=%4.0f m at %5.0f  steepest %4.1f%%  bank <= %3.1f deg  "
                  "sharpest crest r=%5.0f m at %5.0f\n",
                  c.course->name.c_str(), c.geo.length(), minR, minRAt, maxGrade * 100, maxBank, minCrest, minCrestAt);
  }

  // Routes, grids, zones.
  RoadIndex roads(g.set.world.courses);
  for (const auto& r : Routes()) g.set.world.routes.push_back(MakeRoute(r.container, course(r.course)));
  std::map<std::string, std::vector<game::TrackBrakeZone>> zonesByCourse;
  for (auto& c : info) zonesByCourse[c.course->name] = BrakeZones(c.geo);
  // Joins the zones of the listed courses under one name. A course name missing from the map adds
  // nothing and raises no error.
  auto zoneSet = [&](const std::string& name, std::vector<std::string> courses) {
    game::TrackBrakeZoneSet s;
    s.name = name;
    for (const auto& c : courses) s.zones.insert(s.zones.end(), zonesByCourse[c].begin(), zonesByCourse[c].end());
    g.set.world.brakeZones.push_back(s);
  };
  zoneSet("B1", {"course1"});
  zoneSet("B2", {"course2"});
  zoneSet("B4", {"course4"});
  zoneSet("B5", {"course5", "course6"});

  // PlayerPos 0..5 and AIPOS 0..17; entries no level uses stand on the scenic road.
  const char* gridCourse[6] = {"course1", "course2", "scenic", "course4", "course5", "course6"};
  g.set.world.playerStarts.resize(6);
  g.set.world.aiStarts.resize(18);
  // Each course fills one player start and the next three rival starts, so entry 2 owns rivals 6
  // to 8.
  for (int i = 0; i < 6; ++i) StartGrid(course(gridCourse[i]), g.set.world.playerStarts[i], &g.set.world.aiStarts[i * 3]);

  for (auto& c : info) {
    AddPositionCheckpoints(c);
    AddRoadVolumes(c);
  }

  // Terrain and ponds.
  for (auto& c : info)
    if (c.course->name != "scenic")
      for (const Pond& p : PlacePonds(c, roads, 2)) g.ponds.push_back(p);
  // Built once for all courses, after the last pond is known, because the beds are dug here.
  g.set.world.terrain = BuildTerrain(land, roads, g.ponds);

  // Levels.
  for (const auto& lp : Levels()) {
    const TrackPlan* tp = nullptr;
    for (const auto& t : Tracks())
      if (t.name == lp.track) tp = &t;
    CourseInfo& c = course(tp->course);
    const FinishLine& f = Finish(lp.finish);
    game::TrackLevel l;
    l.level = lp.level;
    l.track = lp.track;
    float width = c.geo.At(0).width;
    l.finish = {"finish", {f.x, f.y, f.z}, f.yaw, {width + 8, 10, 6}};
    RoadProjection fr = c.geo.ProjectNear(l.finish.position, 30);
    // The first crossing that counts: a full lap for a line at the start, else the line itself.
    float first = fr.station < 50 || fr.station > c.geo.length() - 50 ? c.geo.length() : fr.station;
    // Shares of the way to the first crossing: for 4000 m the boxes stand at 800, 1600, 2400, 3200
    // and 3720 m.
    const float fractions[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.93f};
    int idx = 1;
    for (float q : fractions) {
      std::string kind = "P";  // appended, not "P" + ...: GCC 12 warns falsely on that at -O3
      kind += std::to_string(idx++);
      l.checkpoints.push_back(RoadBox(c.geo, first * q, 0, {width + 10, 10, 8}, 3, kind));
    }
    // Gives 6, 8, 10 or 12 cones depending on the level's remainder by four. They alternate
    // between the sides every 35 m, 0.9 m inside the road edge.
    int cones = 6 + (lp.level % 4) * 2;
    for (int i = 0; i < cones; ++i) {
      float s = 80 + i * 35;
      float side = i % 2 ? 1.0f : -1.0f;
      l.hurdles.push_back(RoadBox(c.geo, s, side * (c.geo.At(s).width * 0.5f - 0.9f), {0.7f, 1.0f, 0.7f}, 0, "cone"));
    }
    TrackPose cam = RoadPose(c.geo, c.geo.length() - 70, 0);
    cam.position.y += 12;
    l.camera = cam;
    g.set.levels.push_back(std::move(l));

    // The sets named here must match those made by zoneSet above; tracks not listed use B1.
    const auto& zones = g.set.world.FindBrakeZones(lp.track == "track2"   ? "B2"
                                                   : lp.track == "track4" ? "B4"
                                                   : lp.track == "track5" || lp.track == "track6" ? "B5"
                                                                                                  : "B1")->zones;
    // The first run starts at rest from station 0. The lap after it starts rolling from the finish
    // line and covers the full length.
    float firstTime = EstimateTime(c.geo, zones, static_cast<float>(lp.rivalTopSpeed), 0, first, true);
    float lapTime = EstimateTime(c.geo, zones, static_cast<float>(lp.rivalTopSpeed), fr.station, c.geo.length(), false);
    rep += Format("level %2d %-7s finish %s at %5.0f m (lateral %+5.2f, height %+5.2f, angle %4.1f)  rivals at %3d "
                  "km/h: first crossing ~%4.0f s, lap ~%4.0f s\n",
                  lp.level, lp.track.c_str(), lp.finish.c_str(), fr.station, fr.lateral,
                  f.y - fr.surfaceHeight, Vector3::Angle(game::YawForward(f.yaw), fr.forward), lp.rivalTopSpeed,
                  firstTime, lapTime);
  }

  // Layouts.
  std::map<std::string, int> variants;
  for (const auto& tp : Tracks()) {
    CourseInfo& c = course(tp.course);
    // Counts the tracks sharing a course from 0, so each gets its own bends for obstacles and its
    // own scatter of scenery.
    int variant = variants[tp.course]++;
    g.set.tracks.push_back(MakeLayout(tp, variant, c, roads, g.ponds, g.set.world.terrain));
  }
  for (const auto& s : g.set.world.brakeZones) rep += Format("%s: %zu zones\n", s.name.c_str(), s.zones.size());
  for (const auto& r : g.set.world.routes)
    rep += Format("%s: %zu waypoints on %s\n", r.name.c_str(), r.waypoints.size(), r.course.c_str());
  return g;
}

bool DrawMap(const Generated& g, const std::string& path) {
  const auto& t = g.set.world.terrain;
  MapImage img(t.originX, t.originZ, t.maxX(), t.maxZ(), 5.0f);
  img.Terrain(t);
  const unsigned colours[] = {0xffffff, 0xffd040, 0x40d0ff, 0xff70ff, 0xff9040, 0xc0c0c0};
  int ci = 0;
  for (const auto& c : g.set.world.courses) {
    unsigned col = colours[ci++ % 6];
    // The last point connects back to the first, which closes the drawn loop.
    for (size_t i = 0; i < c.points.size(); ++i) {
      const auto& a = c.points[i].position;
      const auto& b = c.points[(i + 1) % c.points.size()].position;
      img.Line(a.x, a.z, b.x, b.z, col, 3);
    }
  }
  for (const auto& s : g.set.world.brakeZones)
    for (const auto& z : s.zones) img.Dot(z.box.position.x, z.box.position.z, 0xd02020, 1);
  // Dividing by 5 matches the scale given to the image above, turning metres into pixels.
  for (const Pond& p : g.ponds) img.Dot(p.centre.x, p.centre.z, 0x2040ff, static_cast<int>(p.radius / 5));
  for (const auto& l : g.set.levels) img.Dot(l.finish.position.x, l.finish.position.z, 0x000000, 5);
  for (const auto& p : g.set.world.playerStarts) img.Dot(p.position.x, p.position.z, 0x00ff00, 3);
  return img.Save(path);
}

}  // namespace trackgen

/*
 * Turns a loop of knots into road points in two stages, first the plan and then the heights.
 * ShapeCourse draws a Hermite curve through the knots, resamples it evenly, eases the bends and
 * resamples again. Only then does it read the land under the samples, smooth it and fit it to the
 * pinned heights and the gradient limit. The samples form a closed loop, so indices wrap and the
 * last sample joins the first. Heights depend on the final x and z, and banking on the finished
 * points, so these stages cannot be swapped.
 */
#include "course_shape.h"

#include <algorithm>
#include <stdexcept>

#include "scenes/track_geometry.h"

namespace trackgen {
namespace {

using engine::Vector3;

struct Flat {
  float x, z;
};

// Turns the straights a knot asks for into extra knots with the same yaw, so the Hermite segment
// between them has tangents along its chord and comes out straight. The added knots keep the
// default NAN height and so pin nothing. A knot without a yaw gets no extra knots, whatever its
// straight lengths say.
std::vector<Knot> ExpandStraights(const std::vector<Knot>& knots) {
  std::vector<Knot> out;
  for (const Knot& k : knots) {
    bool fixed = !std::isnan(k.yaw);
    Vector3 f = fixed ? game::YawForward(k.yaw) : Vector3{};
    if (fixed && k.straightBefore > 0) {
      Knot b;
      b.x = k.x - f.x * k.straightBefore;
      b.z = k.z - f.z * k.straightBefore;
      b.yaw = k.yaw;
      // For knot 0 this point lands at the front of the list; the rotate below moves it to the
      // end, where it leads into station 0 from the far side of the loop.
      out.push_back(b);
    }
    Knot main = k;
    main.straightBefore = main.straightAfter = 0;
    out.push_back(main);
    if (fixed && k.straightAfter > 0) {
      Knot a;
      a.x = k.x + f.x * k.straightAfter;
      a.z = k.z + f.z * k.straightAfter;
      a.yaw = k.yaw;
      out.push_back(a);
    }
  }
  // Station 0 is the first knot itself, not the straight leading into it.
  if (!knots.empty() && !std::isnan(knots[0].yaw) && knots[0].straightBefore > 0)
    std::rotate(out.begin(), out.begin() + 1, out.end());
  return out;
}

// Gives the unit tangent at a knot: its own heading where one is fixed, otherwise the direction
// from the previous knot to the next. Those two neighbours must lie apart, since the vector is
// divided by its length.
Flat Direction(const std::vector<Knot>& k, size_t i) {
  size_t n = k.size();
  if (!std::isnan(k[i].yaw)) {
    Vector3 f = game::YawForward(k[i].yaw);
    return {f.x, f.z};
  }
  const Knot& prev = k[(i + n - 1) % n];
  const Knot& next = k[(i + 1) % n];
  float dx = next.x - prev.x, dz = next.z - prev.z;
  float m = std::hypot(dx, dz);
  return {dx / m, dz / m};
}

// Raised-cosine bump of half-width r around a station on a loop of length L.
float Bump(float s, float centre, float r, float L) {
  float d = std::fabs(s - centre);
  // The way round the loop may be shorter: with L = 4000, stations 100 and 3900 are 3800 apart one
  // way but 200 the other.
  d = std::min(d, L - d);
  return d >= r ? 0.0f : 0.5f * (1.0f + std::cos(engine::kPi * d / r));
}

// Replaces each sample by the mean of the 2 * half + 1 samples around it, wrapping at the ends. A
// running sum keeps the cost independent of the window, and holding it in double limits the drift
// from many additions and subtractions.
void BoxSmooth(std::vector<float>& v, int half) {
  size_t n = v.size();
  if (half <= 0 || n == 0) return;
  std::vector<float> out(n);
  double sum = 0;
  for (int k = -half; k <= half; ++k) sum += v[(k + static_cast<int>(n) * 4) % n];
  for (size_t i = 0; i < n; ++i) {
    out[i] = static_cast<float>(sum / (2 * half + 1));
    sum += v[(i + half + 1) % n];
    // Adding n * 4 keeps the unsigned index from going below zero, which holds while half is at
    // most 4n. With n = 5, half = 1 and i = 0 this drops sample 4, the left end of the window.
    sum -= v[(i + n * 4 - half) % n];
  }
  v.swap(out);
}

// Adds smooth bumps so that v[pin] equals its target at every pin.
void Pin(std::vector<float>& v, const std::vector<int>& pins, const std::vector<float>& targets, float spacing,
         float radius) {
  size_t m = pins.size();
  if (m == 0) return;
  float L = spacing * v.size();
  // Solve B c = delta (m is tiny).
  std::vector<std::vector<double>> a(m, std::vector<double>(m + 1));
  for (size_t i = 0; i < m; ++i) {
    // Row i says how much each pin's bump lifts pin i, so overlapping bumps are solved together.
    // With one pin at 10 and a target of 12 the row is 1 | 2: the bump gets height 2 and adds 1 at
    // half the radius.
    for (size_t j = 0; j < m; ++j) a[i][j] = Bump(pins[i] * spacing, pins[j] * spacing, radius, L);
    a[i][m] = targets[i] - v[pins[i]];
  }
  for (size_t c = 0; c < m; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < m; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    // Two pins on the same sample give equal rows and end up here with a zero pivot.
    if (std::fabs(a[c][c]) < 1e-9) throw std::runtime_error("pinned heights too close together");
    for (size_t r = 0; r < m; ++r) {
      if (r == c) continue;
      double f = a[r][c] / a[c][c];
      for (size_t k = c; k <= m; ++k) a[r][k] -= f * a[c][k];
    }
  }
  for (size_t i = 0; i < v.size(); ++i) {
    double add = 0;
    for (size_t j = 0; j < m; ++j) add += a[j][m] / a[j][j] * Bump(i * spacing, pins[j] * spacing, radius, L);
    v[i] += static_cast<float>(add);
  }
  // Writes the targets themselves, so that rounding in the solve leaves no error at the pins.
  for (size_t j = 0; j < m; ++j) v[pins[j]] = targets[j];
}

// Limits the rise between neighbouring samples to step by clamping each one to its neighbour,
// forward round the loop and then backward. With a step of 0.35, a sample at 11 next to a pin at
// 10 comes down to 10.35.
void LimitGrade(std::vector<float>& v, const std::vector<int>& pins, const std::vector<float>& targets, float step) {
  size_t n = v.size();
  std::vector<bool> pinned(n, false);
  for (size_t j = 0; j < pins.size(); ++j) {
    pinned[pins[j]] = true;
    v[pins[j]] = targets[j];
  }
  // Neither sweep adjusts the starting sample, so without pins sample 0 acts as the anchor for the
  // rest.
  int start = pins.empty() ? 0 : pins[0];
  // Alternate passes until nothing moves; pinned samples never move, so they hold.
  for (int pass = 0; pass < 200; ++pass) {
    bool changed = false;
    auto relax = [&](size_t i, size_t p) {
      if (pinned[i]) return;
      float c = std::clamp(v[i], v[p] - step, v[p] + step);
      if (c != v[i]) v[i] = c, changed = true;
    };
    for (size_t k = 1; k < n; ++k) relax((start + k) % n, (start + k - 1) % n);
    for (size_t k = 1; k < n; ++k) relax((start + n * 2 - k) % n, (start + n * 2 - k + 1) % n);
    if (!changed) return;
  }
  throw std::runtime_error("pinned heights too steep to join");
}

// Eases bends tighter than minRadius by pulling their points toward their neighbours,
// leaving the locked stretches (finish lines) exactly where they are.
void RelaxBends(std::vector<Flat>& pts, const std::vector<bool>& locked, float spacing, float minRadius) {
  size_t n = pts.size();
  // Measures the turn between the chord arriving from two samples back and the one leaving to two
  // samples ahead. The wider span makes it less sensitive to small kinks than direct neighbours
  // would be.
  auto angleAt = [&](size_t i) {
    const Flat& a = pts[(i + n - 2) % n];
    const Flat& b = pts[i];
    const Flat& c = pts[(i + 2) % n];
    float ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
    return std::fabs(std::atan2(ux * vz - uz * vx, ux * vx + uz * vz));
  };
  // An arc of radius R turns by length / R, and the chord middles lie two spacings apart. With 5 m
  // and 90 m the limit is 10 / 90 = 0.11 rad, about 6.4 degrees.
  float limit = 2 * spacing / minRadius;
  for (int iter = 0; iter < 4000; ++iter) {
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
      if (angleAt(i) <= limit) continue;
      any = true;
      for (int d = -3; d <= 3; ++d) {
        size_t j = (i + n + d) % n;
        if (locked[j]) continue;
        const Flat& a = pts[(j + n - 1) % n];
        const Flat& c = pts[(j + 1) % n];
        // The pull fades from 0.25 at the bend's sample to 0.0625 three samples away, which
        // spreads the easing. Points move in place, so later ones see the moved neighbours.
        float w = 0.25f * (1.0f - std::fabs(static_cast<float>(d)) / 4.0f);
        pts[j].x += w * ((a.x + c.x) * 0.5f - pts[j].x);
        pts[j].z += w * ((a.z + c.z) * 0.5f - pts[j].z);
      }
    }
    if (!any) return;
  }
}

// Places count points at equal distances along the closed polyline, measured over its segments
// including the one from the last point back to the first. Targets only rise, so j never has to
// step back. spacingOut is the true spacing, total / count.
std::vector<Flat> Resample(const std::vector<Flat>& dense, size_t count, float& spacingOut) {
  std::vector<float> st(dense.size());
  float s = 0;
  for (size_t i = 1; i < dense.size(); ++i) st[i] = s += std::hypot(dense[i].x - dense[i - 1].x, dense[i].z - dense[i - 1].z);
  float total = s + std::hypot(dense.front().x - dense.back().x, dense.front().z - dense.back().z);
  float spacing = total / count;
  spacingOut = spacing;
  std::vector<Flat> pts(count);
  size_t j = 0;
  for (size_t k = 0; k < count; ++k) {
    float target = k * spacing;
    while (j + 1 < dense.size() && st[j + 1] < target) ++j;
    Flat a = dense[j];
    Flat b = j + 1 < dense.size() ? dense[j + 1] : dense.front();
    float sa = st[j], sb = j + 1 < dense.size() ? st[j + 1] : total;
    // Repeated points make a segment of zero length; t then stays 0 instead of dividing by zero.
    float t = sb > sa ? (target - sa) / (sb - sa) : 0.0f;
    pts[k] = {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
  }
  return pts;
}

}  // namespace

ShapedCourse ShapeCourse(const CourseDesign& design, const LandHeight& land, const ShapeLimits& limits) {
  std::vector<Knot> knots = ExpandStraights(design.knots);
  size_t n = knots.size();
  // The count is taken after the straights are expanded, so one knot with a straight on both sides
  // already makes three.
  if (n < 3) throw std::runtime_error(design.name + ": a course needs at least three knots");

  // Dense polyline through the knots (Hermite segments), remembering where each pinned knot lies.
  std::vector<Flat> dense;
  std::vector<float> denseStation;
  struct PinnedKnot {
    float station, height, x, z;
  };
  std::vector<PinnedKnot> pinAt;
  float s = 0;
  for (size_t i = 0; i < n; ++i) {
    const Knot& a = knots[i];
    const Knot& b = knots[(i + 1) % n];
    Flat da = Direction(knots, i), db = Direction(knots, (i + 1) % n);
    float chord = std::hypot(b.x - a.x, b.z - a.z);
    // This station need only be rough: it places the locked stretch and is replaced by the nearest
    // sample after the second resampling.
    if (!std::isnan(a.height)) pinAt.push_back({s, a.height, a.x, a.z});
    int steps = std::max(4, static_cast<int>(chord / 0.5f));
    // Stops short of t = 1, because the next segment starts with that same knot.
    for (int k = 0; k < steps; ++k) {
      float t = static_cast<float>(k) / steps;
      float t2 = t * t, t3 = t2 * t;
      float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      Flat p{h00 * a.x + h10 * da.x * chord + h01 * b.x + h11 * db.x * chord,
             h00 * a.z + h10 * da.z * chord + h01 * b.z + h11 * db.z * chord};
      if (!dense.empty()) s += std::hypot(p.x - dense.back().x, p.z - dense.back().z);
      dense.push_back(p);
      denseStation.push_back(s);
    }
  }
  float total = s + std::hypot(dense.front().x - dense.back().x, dense.front().z - dense.back().z);

  // Even resampling, bends eased, resampled again so the spacing stays even.
  size_t count = static_cast<size_t>(std::lround(total / limits.spacing));
  // Differs slightly from limits.spacing, as the count is rounded to close the loop: 4003 m at 5 m
  // gives 801 samples 4.9975 m apart. Everything below must use this value.
  float spacing = 0;
  std::vector<Flat> pts = Resample(dense, count, spacing);
  std::vector<bool> locked(count, false);
  for (const auto& pk : pinAt) {
    int c = static_cast<int>(std::lround(pk.station / spacing));
    int reach = static_cast<int>(60.0f / spacing);
    for (int d = -reach; d <= reach; ++d) locked[(c + d + count * 4) % count] = true;
  }
  RelaxBends(pts, locked, spacing, limits.minRadius);
  {
    // Relaxing moves points a little; station 0 and the pinned knots stay put because
    // they are locked, so resampling keeps them on their samples.
    std::vector<Flat> again = pts;
    pts = Resample(again, count, spacing);
    // Easing changes the loop's length and so the stations, so each pinned knot is looked up again
    // by position.
    for (auto& pk : pinAt) {
      size_t best = 0;
      float bestD = 1e9f;
      for (size_t k = 0; k < count; ++k) {
        float d = std::hypot(pts[k].x - pk.x, pts[k].z - pk.z);
        if (d < bestD) bestD = d, best = k;
      }
      pk.station = best * spacing;
    }
  }

  // Heights: the land averaged, pinned, held to the gradient limit.
  std::vector<float> y(count);
  for (size_t k = 0; k < count; ++k) y[k] = land(pts[k].x, pts[k].z);
  // With 320 m and 5 m this is 32, a window of 65 samples. Running it twice weights near land more
  // than far land.
  int half = static_cast<int>(limits.heightWindow / spacing / 2);
  BoxSmooth(y, half);
  BoxSmooth(y, half);
  std::vector<int> pins;
  std::vector<float> targets;
  ShapedCourse out;
  for (const auto& pk : pinAt) {
    pins.push_back(static_cast<int>(std::lround(pk.station / spacing)) % static_cast<int>(count));
    targets.push_back(pk.height);
    out.pinStations.push_back(pins.back() * spacing);
  }
  Pin(y, pins, targets, spacing, 700.0f);
  LimitGrade(y, pins, targets, limits.maxGrade * spacing);
  // Rounds off the kinks the gradient limit leaves. This also shifts the pinned heights, which is
  // why pinning and limiting run once more, with narrower bumps for the small remainder.
  BoxSmooth(y, static_cast<int>(40.0f / spacing));
  Pin(y, pins, targets, spacing, 200.0f);
  LimitGrade(y, pins, targets, limits.maxGrade * spacing);

  out.course.name = design.name;
  out.course.points.resize(count);
  for (size_t k = 0; k < count; ++k) {
    out.course.points[k].position = {pts[k].x, y[k], pts[k].z};
    out.course.points[k].width = design.width;
  }
  // Banking from the curvature, eased in and out.
  game::CourseGeometry geo(out.course);
  std::vector<float> bank(count);
  for (size_t k = 0; k < count; ++k)
    bank[k] = std::clamp(geo.Curvature(geo.stationOf(k), 30.0f) * 1500.0f, -limits.maxBank, limits.maxBank);
  // An average cannot exceed its inputs, so the result stays within maxBank.
  BoxSmooth(bank, static_cast<int>(30.0f / spacing));
  for (size_t k = 0; k < count; ++k) out.course.points[k].bank = bank[k];
  return out;
}

}  // namespace trackgen

/*
 * Works out the vector, rotation and angle operations that need branches or trigonometry.
 * RotateTowards measures with Angle and turns with Slerp, which hands nearly equal rotations to
 * Lerp. Euler and eulerAngles are a pair: a change of axis order in one must be made in the other.
 * DeltaAngle, LerpAngle and PingPong build on Repeat. Nothing is remembered between calls; the
 * velocity of SmoothDamp lives with the caller.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string Vector3::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
  return buf;
}

std::string Color::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return buf;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // The zero test matters for a negative maxDelta, where the first test fails even at the target
  // and d / m would divide by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio of parallel vectors just past 1, where acos gives NaN.
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sq = normal.sqrMagnitude();
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets normal have any length: v (1, 2, 0) with normal (0, 2, 0)
  // gives 4 / 4, so (1, 0, 0) remains.
  return v - normal * (Dot(v, normal) / sq);
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
  Vector3 a = axis.normalized();
  // A quaternion stores the half angle: 90 degrees about up gives about (0, 0.707, 0, 0.707).
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  Vector3 f = forwardIn.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  Vector3 r = Vector3::Cross(upIn, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
    // The second cross brings r back toward the picked axis: for f = (0, 1, 0) the first gives (0,
    // 0, 1) and this one (1, 0, 0).
    r = Vector3::Cross(f, r);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch makes s four times one component of q and divides by it. The trace or the largest
  // diagonal entry picks a component well away from zero. With unturned axes the trace is 3, s is
  // 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // b and -b are the same rotation; flipping the sign on a negative dot blends along the shorter
  // way round.
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
               a.w + (b.w * sign - a.w) * t};
  return r.normalized();
}


Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  float d = Dot(a, b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Close rotations bring sin(th) near zero, and the weights below divide by it. A d rounded above
  // 1 also leaves here, before acos sees it.
  if (d > 0.9995f) return Lerp(a, b, t);
  // At either end the weights below come out as exactly 1 and 0 (sin 0 is 0, s / s is 1):
  // the same sums without the trigonometry. Full-weight goals ask for this every frame.
  if (t == 1.0f) return Quaternion{a.x * 0.0f + b.x, a.y * 0.0f + b.y, a.z * 0.0f + b.z, a.w * 0.0f + b.w}.normalized();
  if (t == 0.0f) return Quaternion{a.x + b.x * 0.0f, a.y + b.y * 0.0f, a.z + b.z * 0.0f, a.w + b.w * 0.0f}.normalized();
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  // The dot is the cosine of half the angle, hence the doubling. The cut-off makes angles below
  // about 0.16 degrees count as 0, and RotateTowards then returns its target outright.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The share of the arc to cover: 30 degrees allowed out of 90 gives t = 1/3.
  return Slerp(from, to, std::fmin(1.0f, maxDeg / angle));
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  if (r >= 360.0f) r -= 360.0f;
  return r == 0.0f ? 0.0f : r;  // never -0, which would print as "-0"
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of q = qy * qx * qz. From the rotation matrix: m12 = -sin(x).
  Quaternion q = normalized();
  float sx = -2.0f * (q.y * q.z - q.w * q.x);
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Within about a quarter degree of straight up or down, yaw and roll turn about the same line
  // and only their combination is known. Roll is set to 0 and yaw takes it all: Euler(90, 50, 20)
  // reads back as about (90, 30, 0).
  if (std::fabs(sx) > 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sx);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

namespace Mathf {
float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
  // below.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Floor makes negatives wrap upward: Repeat(-30, 360) is 330. The clamp catches rounding just
// outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // A triangle wave: with length 3, t = 4 gives 3 - 1 = 2, on the way back down.
  return length - std::fabs(t - length);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Equal answers mean the target was reached or passed: going from 0 to 10, an out of 10.5 gives
  // true twice and is pulled back to 10.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / deltaTime;
  }
  return out;
}
float Round(float v) { return std::nearbyint(v); }  // default rounding mode: halves to even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace Mathf

}  // namespace engine

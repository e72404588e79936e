/*
 * Supplies small value types for vectors, rotations and colours, with scalar helpers beside them.
 * A rotation turns a vector through operator*, and a product of two rotations applies the
 * right-hand one first. Those formulas, and Inverse, count on quaternions of unit length, which is
 * why the interpolators and LookRotation normalise their results. Angles are degrees at every
 * interface and become radians only inside the trigonometry. The short operations are inline,
 * since transforms call them constantly.
 */
#pragma once
// Vector and rotation types with the game's conventions: left-handed, y up, +z forward,
// +x right; Euler angles in degrees applied z, x, y (roll, pitch, yaw); a positive yaw
// turns +z toward +x. The numbers are the ordinary quaternion formulas: handedness only
// changes how the axes are read, not the arithmetic.
#include <cmath>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison: results that differ only by rounding are unequal, and a vector holding NaN
  // is not equal even to itself.
  constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root when only comparing lengths: shorter than 5 is sqrMagnitude() < 25.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // A length of 1e-5 or less gives zero instead of a direction made of rounding noise. Callers
    // must allow for that result, as LookRotation does by testing for it.
    return m > 1e-5f ? *this / m : zero();
  }
  std::string ToString() const;

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. Cross(up, forward) is right: (0, 1,
  // 0) with (0, 0, 1) gives (1, 0, 0). LookRotation builds its axes on this.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    // Clamped by hand because Mathf::Clamp01 is declared further down and is not constexpr, which
    // this function is.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  // Runs past the ends: between 0 and 10, t = 1.5 gives 15 where Lerp stops at 10.
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
  // Unsigned angle in degrees between two directions (0..180).
  static float Angle(const Vector3& from, const Vector3& to);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Quaternion {
  // w starts at 1 so that a default quaternion is the identity; all zeros would be no rotation at
  // all.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Degrees, applied z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float deg, const Vector3& axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Only the conjugate, so it undoes q only at unit length: (0, 0, 0, 2) times its result has w =
  // 4, not 1.
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  // For unit quaternions this is the cosine of half the angle between them. A negative value means
  // one should be negated before blending, as Lerp and Slerp do.
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg);

  // a * b turns by b first and then by a, so the order cannot be swapped. The product is not
  // renormalised, and a long chain slowly drifts from unit length unless normalized() is applied.
  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(const Vector3& v) const;
  // Compares components, so q and -q differ here although they are the same rotation; Angle gives
  // 0 for that pair.
  bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  Quaternion normalized() const;
  // Euler angles in degrees, each in 0..360.
  Vector3 eulerAngles() const;
};

// Inline: every transform read and write turns vectors and normalises rotations.
inline Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(q×v) + 2q×(q×v)
  Vector3 q{x, y, z};
  // For 90 degrees about up and v = (0, 0, 1), t is about (1.414, 0, 0). Then t * w adds (1, 0, 0)
  // and the last cross adds (0, 0, -1), which leaves (1, 0, 0): +z has turned to +x.
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

inline Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  // A quaternion of almost no length holds no usable rotation, and dividing by m could give
  // infinities or NaN.
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

// Float helpers in the engine's style.
namespace Mathf {
// A NaN comes back as NaN, since both comparisons are false for it.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Testing the distance first prevents overshoot: from 9 toward 10 with maxDelta 3 the result is
  // 10, not 12. A negative maxDelta moves away from the target.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Shortest signed difference between two angles in degrees (-180..180].
float DeltaAngle(float current, float target);
// Takes the shorter way round but does not wrap the result: from 350 to 10 at t = 1 it returns
// 370.
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
// velocity is both read and written. The caller keeps one variable per smoothed value and passes
// the same one each step, or the motion loses its momentum.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Round to the nearest integer, halves to even.
int RoundToInt(float v);
float Round(float v);
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// The tolerance is absolute for values up to 1 and grows with larger ones: around 1000 it is about
// 0.001.
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-6f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b))); }
}  // namespace Mathf

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  // Alpha may be left out, which gives an opaque colour.
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  std::string ToString() const;
};

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
};

}  // namespace engine

/*
 * Checks rotations by their effect on unit axes, angles by reading them back in degrees, and slerp
 * against a reference blend written out in the test. Vector results go through ExpectNear, which
 * compares component by component within a tolerance, because trigonometry leaves rounding error.
 * Integer rounding and the ends of slerp are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/math.h"

using namespace engine;

static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, PositiveYawTurnsForwardTowardRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Rotation, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts on the vector first, so this product turns by 50 about z, then 30
  // about x, then 40 about y.
  Quaternion manual = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  Vector3 v{0.3f, -0.2f, 0.9f};
  ExpectNear(q * v, manual * v);
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
  struct Case { Vector3 in, out; };
  for (const Case& c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                        Case{{0, 370, 0}, {0, 10, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                        Case{{90, 30, 0}, {90, 30, 0}}, Case{{-90, 30, 0}, {270, 30, 0}}}) {
    // At a pitch of 90 or 270, yaw and roll turn about the same line, so only their combination is
    // fixed; the table expects all of it in yaw and 0 in roll.
    ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
  }
  // A zero angle reads back as 0, not -0 (which would print as "-0").
  EXPECT_FALSE(std::signbit(Quaternion::Euler(0, 0, 180).eulerAngles().x));
}

TEST(Rotation, LookRotationFacesTheDirection) {
  Vector3 d = Vector3{1, 0.5f, -2}.normalized();
  ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d);
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Mathf, RoundsHalvesToEven) {
  EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
  EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(90.5f), 90);
  EXPECT_EQ(Mathf::RoundToInt(91.5f), 92);
}

TEST(Mathf, DeltaAngleIsShortestSigned) {
  // 10 - 350 is -340, and one full turn added gives 20. A half turn comes back as +180, not -180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
}

// Slerp at its ends gives, bit for bit, what the full blend gives there: recorded races and
// their fingerprints depend on it.
TEST(Rotation, SlerpAtItsEndsIsTheFullBlendBitForBit) {
  auto fullBlend = [](Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    float th = std::acos(d), s = std::sin(th);
    // At t = 1, wa is 0 and wb is 1, so an x of 0 in a and -0 in b sums to +0. Returning b
    // unchanged would keep the -0.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
  };
  const Quaternion pairs[][2] = {
      {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-40, 75, 5)},
      {Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 170, 0)},         // a negative dot: b turned round
      {Quaternion::Euler(89, -3, 12), Quaternion::Euler(-60, 181, -90)},
      {Quaternion{0, 0, 0, 1}, Quaternion{-0.0f, 0.6f, -0.0f, 0.8f}},     // signed zeros kept as the blend keeps them
  };
  for (const auto& p : pairs)
    for (float t : {0.0f, 1.0f}) {
      const Quaternion got = Quaternion::Slerp(p[0], p[1], t), want = fullBlend(p[0], p[1], t);
      // A byte comparison tells 0 from -0, which == treats as equal.
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "t " << t << " to " << p[1].eulerAngles().ToString();
    }
}

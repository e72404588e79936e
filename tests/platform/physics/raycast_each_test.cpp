// Rays cast together answer exactly as each cast alone: over a bumpy road with a moving bike
// on it (whose own colliders the rays skip), other bodies, props and triggers, for rays close
// together as a bike's wheels cast them, rays too far apart to gather for, and meaningless
// ones among them.
#include <cmath>
#include <cstring>
#include <set>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Builds a 30 by 30 grid of unit cells centred on the origin, two triangles to a cell, with
// heights between -0.3 and 0.3. The waves make neighbouring rays meet different triangles and
// normals, which a flat road could not show.
std::shared_ptr<CollisionMesh> BumpyRoad() {
  auto m = std::make_shared<CollisionMesh>();
  const int n = 30;
  for (int x = 0; x <= n; ++x)
    for (int z = 0; z <= n; ++z)
      m->vertices.push_back({x - n / 2.0f, 0.3f * std::sin(0.9f * x) * std::cos(0.6f * z), z - n / 2.0f});
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z) {
      // Vertex (x, z) has index x * 31 + z, so x = 1, z = 2 gives a = 33, b = 34, c = 64, d = 65.
      // The corners run in the same sense as in Quad, so both triangles face up and rays from
      // above meet their fronts.
      const int a = x * (n + 1) + z, b = a + 1, c = a + n + 1, d = c + 1;
      m->triangles.insert(m->triangles.end(), {a, b, d, a, d, c});
    }
  return m;
}

// Compares representations, not values: 0 and -0 differ here although == calls them equal, and a
// NaN matches an identical NaN.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameHit(const RaycastHit& each, const RaycastHit& alone, const std::string& where) {
  EXPECT_EQ(each.collider, alone.collider) << where;
  EXPECT_EQ(each.rigidbody, alone.rigidbody) << where;
  EXPECT_TRUE(SameBits(each.point, alone.point)) << where;
  EXPECT_TRUE(SameBits(each.normal, alone.normal)) << where;
  EXPECT_EQ(std::memcmp(&each.distance, &alone.distance, sizeof(float)), 0) << where;
  EXPECT_EQ(each.triangleIndex, alone.triangleIndex) << where;
}

TEST_F(PhysicsTest, RaysCastTogetherAnswerAsEachAlone) {
  GameObject* bike = nullptr;
  Build([&] {
    Ground(Object("Flat", {0, -0.2f, 0}), 15);
    Object("Road", {0, 0, 0}).AddComponent<MeshCollider>().SetMesh(BumpyRoad());
    bike = &Object("Bike", {-8, 0.6f, -8});
    // Kinematic, so the bike goes just where the loop puts its transform.
    Body(*bike, false).isKinematic = true;
    Box(Object("Frame", {-8, 0.9f, -8}, bike), {0.4f, 0.6f, 1.6f});
    Box(Object("Kick", {-8, 0.9f, -6.8f}, bike), {1, 0.4f, 0.6f}, true);
    for (int i = 0; i < 6; ++i) {
      GameObject& crate = Object("Crate", {-6.0f + 2.5f * i, 0.8f, -5.0f + 2.0f * i});
      Box(crate, {0.8f, 0.8f, 0.8f});
      // Odd crates get a body and drift 1.2 m along z in the 60 steps; even ones stay put.
      if (i % 2) Body(crate, false).SetVelocity({0, 0, 1});
    }
    Box(Object("Gate", {2, 1, 2}), {6, 2, 0.5f}, true);
    // Enough still props for the broadphase to settle them apart from what moves.
    for (int i = 0; i < 80; ++i)
      Box(Object("Post", {-8.2f + 0.25f * i, 0.5f, -7 + 0.2f * i}), {0.3f, 1.2f, 0.3f});
  });
  const Vector3 down = Vector3::down();
  int hits = 0;
  std::set<std::string> met;
  for (int frame = 0; frame < 60; ++frame) {
    // The bike rides across the road, turning, while the crates with bodies drift.
    bike->transform().SetPosition({-8 + 0.25f * frame, 0.6f, -8 + 0.2f * frame});
    bike->transform().SetRotation(Quaternion::Euler(0, 7.0f * frame, 0));
    // Must follow the transform writes: with autoSyncTransforms off, the rays would otherwise meet
    // the bike's colliders at last frame's place.
    Steps(1);
    const Vector3 at = bike->transform().position();
    const Quaternion turn = Quaternion::Euler(0, 7.0f * frame, 0);
    struct Batch {
      std::vector<Vector3> origins, directions;
      QueryTriggerInteraction triggers;
      const Transform* skip;
    };
    // Both start 1.5 m above the world's zero height, over the ends of the Frame box whose top is
    // at 1.2. Without a skipped hierarchy they hit the frame; with one they go on to what lies
    // beneath.
    const Vector3 front = at + turn * Vector3{0, 0.9f, 0.7f}, back = at + turn * Vector3{0, 0.9f, -0.7f};
    // Sweeps x from -2 to 1.6 around the bike every seven frames, from a height of 2.6. A downward
    // ray of 1.6 ends at 1.0, enough for crate tops at 1.2.
    const Vector3 crate = at + Vector3{0.6f * static_cast<float>(frame % 7) - 2, 2, 1};
    const Batch batches[] = {
        {{front, back}, {down, down}, QueryTriggerInteraction::Ignore, &bike->transform()},
        {{front, back, at + turn * Vector3{0, 1.5f, 1.2f}}, {down, down, down}, QueryTriggerInteraction::Collide, nullptr},
        {{crate, crate + Vector3{0.5f, 0, 0}, crate + Vector3{0, 0, 0.5f}}, {down, down, down},
         QueryTriggerInteraction::UseGlobal, nullptr},
        {{front, back, at + Vector3{0.3f, 2, 0}}, {down, turn * Vector3{0, -1, 1}, {1, -0.2f, 0}},
         QueryTriggerInteraction::UseGlobal, &bike->transform()},
        {{front, {12, 3, 12}}, {down, down}, QueryTriggerInteraction::Ignore, nullptr},  // too far apart to gather
        {{front, back, front}, {down, Vector3::zero(), {NAN, -1, 0}}, QueryTriggerInteraction::Ignore, nullptr},
    };
    for (size_t k = 0; k < std::size(batches); ++k) {
      const Batch& b = batches[k];
      const size_t n = b.origins.size();
      std::vector<RaycastHit> each(n);
      // Starting from true makes a miss that is never written show up as a mismatch.
      bool found[4] = {true, true, true, true};  // all overwritten
      Physics::RaycastEach(b.origins.data(), b.directions.data(), n, each.data(), found, 1.6f,
                           Physics::kDefaultRaycastLayers, b.triggers, b.skip);
      for (size_t i = 0; i < n; ++i) {
        const std::string where = "frame " + std::to_string(frame) + ", batch " + std::to_string(k) + ", ray " + std::to_string(i);
        RaycastHit alone;
        const bool hit = Physics::Raycast(b.origins[i], b.directions[i], alone, 1.6f, Physics::kDefaultRaycastLayers,
                                          b.triggers, b.skip);
        // Stops the test on a disagreement, so the fields are compared just for rays that hit both
        // ways.
        ASSERT_EQ(found[i], hit) << where;
        if (hit) ExpectSameHit(each[i], alone, where);
        hits += hit;
        if (hit) met.insert(alone.collider->gameObject().name());
      }
    }
  }
  // Each frame casts 16 rays, 960 in all; the floor on hits keeps the test from passing on misses
  // that merely agree.
  EXPECT_GT(hits, 300);
  // Flat is absent because no ray gets that low: the lowest start is 1.5, the reach 1.6, and Flat
  // lies at -0.2.
  EXPECT_EQ(met, (std::set<std::string>{"Crate", "Frame", "Gate", "Kick", "Post", "Road"})) << "what the rays met";
  Physics::RaycastEach(nullptr, nullptr, 0, nullptr, nullptr);  // nothing to cast
}

}  // namespace
}  // namespace physics_test

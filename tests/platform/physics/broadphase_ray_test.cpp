// Rays through the broadphase from the still objects' kept leaves, against Bullet's own ray
// walk of the same trees: the same objects in the same order, as still objects move, go and
// come, and the trees are settled again.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <random>
#include <vector>

#include "platform/physics/internal/simulation.h"

namespace physics_test {
namespace {

using engine::physics_internal::Broadphase;

// Lists the objects a ray walk hands on, set up as Bullet's world ray test sets a walk up.
struct ProxyLog final : btBroadphaseRayCallback {
  ProxyLog(const btVector3& from, const btVector3& to) {
    btVector3 direction = (to - from).normalized();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = direction[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    seen.push_back(proxy->m_clientObject);
    return true;
  }
  std::vector<void*> seen;
};

struct Track {
  Track() : dispatcher(&config), broadphase(std::make_unique<Broadphase>()) {}
  // Bullet's broadphase leaves its proxies' memory to whoever made them.
  ~Track() {
    for (btBroadphaseProxy* p : proxies)
      if (p) broadphase->destroyProxy(p, &dispatcher);
  }
  void Remove(size_t i) {
    broadphase->destroyProxy(proxies[i], &dispatcher);
    proxies[i] = nullptr;
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  std::unique_ptr<Broadphase> broadphase;
  std::vector<btBroadphaseProxy*> proxies;
  std::vector<int> names = std::vector<int>(1000);

  void Add(const btVector3& lo, const btVector3& hi) {
    void* name = &names[proxies.size()];
    proxies.push_back(broadphase->createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, name, 1, -1, &dispatcher));
  }
};

// Short rays down under wheels gliding along the track, level ones beside them, and a few
// long ones across it: each walk from the kept leaves meets what Bullet's walk meets. Going
// back along the way the last rays came reuses the leaves kept for them.
int CompareRays(Track& t, unsigned seed, bool back) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-1, 1);
  int met = 0;
  for (int k = 0; k < 1500; ++k) {
    const int i = back ? 1499 - k : k;
    const float s = 0.004f * static_cast<float>(i);
    const btVector3 wheel(60 * std::sin(s), 1.0f + 0.3f * unit(random), 60 * std::cos(0.9f * s));
    btVector3 from = wheel, to = wheel - btVector3(0, 1.8f, 0);
    if (i % 5 == 3) to = wheel + btVector3(2 * unit(random), 0, 2 * unit(random));
    if (i % 50 == 7) to = btVector3(80 * unit(random), -2, 80 * unit(random));
    ProxyLog bullet(from, to), kept(from, to);
    t.broadphase->rayTest(from, to, bullet);
    t.broadphase->CastRay(from, to, kept);
    EXPECT_EQ(kept.seen, bullet.seen) << "ray " << i;
    if (kept.seen != bullet.seen) return met;
    met += static_cast<int>(kept.seen.size());
  }
  return met;
}

TEST(BroadphaseRay, KeptLeavesMeetWhatBulletsWalkMeets) {
  Track t;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1, 1);
  // Long overlapping road and ground pieces around a loop, and props beside them.
  for (int i = 0; i < 60; ++i) {
    const float a = 0.105f * static_cast<float>(i);
    const btVector3 c(60 * std::sin(a), 0, 60 * std::cos(0.9f * a));
    t.Add(c - btVector3(9, 0.5f, 9), c + btVector3(9, 0.2f, 9));
    t.Add(c - btVector3(25, 3, 25), c + btVector3(25, 0.1f, 25));
  }
  for (int i = 0; i < 300; ++i) {
    const btVector3 c(70 * unit(random), 0, 70 * unit(random));
    t.Add(c - btVector3(0.5f, 0, 0.5f), c + btVector3(0.5f, 2 + unit(random), 0.5f));
  }
  t.broadphase->Rebalance(&t.dispatcher);
  EXPECT_GT(CompareRays(t, 1, false), 2000);

  // Some still objects move, some go, new ones come: the kept leaves must not be used stale.
  for (int i = 0; i < 40; ++i) {
    btBroadphaseProxy* p = t.proxies[static_cast<size_t>(7 * i + 3)];
    // Half of them only rise a little, staying under the same rays.
    const btVector3 shift = i % 2 ? btVector3(3 * unit(random), 0, 3 * unit(random)) : btVector3(0, 0.05f, 0);
    t.broadphase->setAabb(p, p->m_aabbMin + shift, p->m_aabbMax + shift, &t.dispatcher);
  }
  EXPECT_GT(CompareRays(t, 2, true), 2000);
  for (int i = 0; i < 30; ++i) t.Remove(static_cast<size_t>(11 * i + 5));
  for (int i = 0; i < 30; ++i) {
    const btVector3 c(60 * unit(random), 0, 60 * unit(random));
    t.Add(c - btVector3(4, 1, 4), c + btVector3(4, 0.5f, 4));
  }
  EXPECT_GT(CompareRays(t, 3, false), 2000);
  t.broadphase->Rebalance(&t.dispatcher);
  EXPECT_GT(CompareRays(t, 4, true), 2000);
}


// Pairs as client object pairs, each in a fixed order, sorted.
std::vector<std::pair<void*, void*>> PairsOf(btBroadphaseInterface& b) {
  std::vector<std::pair<void*, void*>> pairs;
  btBroadphasePairArray& array = b.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    void* x = array[i].m_pProxy0->m_clientObject;
    void* y = array[i].m_pProxy1->m_clientObject;
    pairs.emplace_back(std::min(x, y), std::max(x, y));
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Bounds set again to what they are are passed over; the pairs stay those Bullet's own sweep
// makes through moves, repeats, and a handle given up and taken by a new object that then
// moves to where the old one was.
TEST(BroadphaseRay, UnchangedBoundsKeepThePairsBulletMakes) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  Broadphase ours;
  bt32BitAxisSweep3 bullet(btVector3(-1e5f, -1e5f, -1e5f), btVector3(1e5f, 1e5f, 1e5f), 64);
  std::vector<int> names(80);
  std::vector<btBroadphaseProxy*> a, b;
  std::vector<std::pair<btVector3, btVector3>> bounds;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  auto place = [&](size_t i, const btVector3& lo, const btVector3& hi) {
    ours.setAabb(a[i], lo, hi, &dispatcher);
    bullet.setAabb(b[i], lo, hi, &dispatcher);
    bounds[i] = {lo, hi};
  };
  for (size_t i = 0; i < 40; ++i) {
    const btVector3 c(10 * unit(random), 0, 10 * unit(random)), half(1, 1, 1);
    a.push_back(ours.createProxy(c - half, c + half, BOX_SHAPE_PROXYTYPE, &names[i], 1, -1, &dispatcher));
    b.push_back(bullet.createProxy(c - half, c + half, BOX_SHAPE_PROXYTYPE, &names[i], 1, -1, &dispatcher));
    bounds.emplace_back(c - half, c + half);
  }
  for (int round = 0; round < 60; ++round) {
    for (size_t i = 0; i < a.size(); ++i) {
      if ((i + static_cast<size_t>(round)) % 3 == 0) {
        place(i, bounds[i].first, bounds[i].second);  // the same again
      } else {
        const btVector3 step(0.6f * unit(random), 0, 0.6f * unit(random));
        place(i, bounds[i].first + step, bounds[i].second + step);
      }
    }
    ASSERT_EQ(PairsOf(ours), PairsOf(bullet)) << "round " << round;
  }
  // The last object, lying over the first, goes; a new one takes its handle far away, then
  // moves to where it was.
  place(a.size() - 1, bounds[0].first, bounds[0].second);
  const auto [lastLo, lastHi] = bounds.back();
  ours.destroyProxy(a.back(), &dispatcher);
  bullet.destroyProxy(b.back(), &dispatcher);
  const btVector3 away(500, 0, 500);
  a.back() = ours.createProxy(lastLo + away, lastHi + away, BOX_SHAPE_PROXYTYPE, &names[79], 1, -1, &dispatcher);
  b.back() = bullet.createProxy(lastLo + away, lastHi + away, BOX_SHAPE_PROXYTYPE, &names[79], 1, -1, &dispatcher);
  place(a.size() - 1, lastLo, lastHi);
  const auto pairs = PairsOf(ours);
  EXPECT_EQ(pairs, PairsOf(bullet));
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::pair<void*, void*>(&names[0], &names[79])), pairs.end());
  for (size_t i = 0; i < a.size(); ++i) {
    ours.destroyProxy(a[i], &dispatcher);
    bullet.destroyProxy(b[i], &dispatcher);
  }
}

}  // namespace
}  // namespace physics_test

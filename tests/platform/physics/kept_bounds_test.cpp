// Refreshes passed over for unchanged bounds: the ray tree ends up as Bullet's own update
// with the same bounds leaves it, and kept bounds stop holding as soon as anything they came
// from changes.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/internal/kept_bounds.h"

namespace physics_test {
namespace {

using engine::physics_internal::KeptBounds;
using engine::physics_internal::RefreshSameBounds;

// A ray tree with proxies spread over its stages and some settled among the fixed ones.
struct Tree {
  // The null pair cache records no pairs, so the tests see only the tree's own bookkeeping. The
  // broadphase doesn't own it, and it is declared first so that it outlives the tree.
  btNullPairCache pairs;
  btDbvtBroadphase tree{&pairs};
  std::vector<btBroadphaseProxy*> proxies;
  // Only the addresses matter: each proxy gets a different one as its client object. The vector is
  // never resized, so they stay valid.
  std::vector<int> names = std::vector<int>(32);

  Tree() {
    for (int i = 0; i < 24; ++i) {
      const btVector3 c(3.0f * static_cast<float>(i), 0, 0);
      proxies.push_back(tree.createProxy(c - btVector3(1, 1, 1), c + btVector3(1, 1, 1), BOX_SHAPE_PROXYTYPE, &names[i], 1,
                                         -1, nullptr));
      if (i % 6 == 5) tree.collide(nullptr);  // moves the stage on, and settles the oldest
    }
    // After four collide calls proxies 0 to 17 have settled in the fixed set and 18 to 23 are
    // still moving. These moves bring 0, 4, 8, 12 and 16 back to the moving set, so both kinds are
    // present.
    for (int i = 0; i < 24; i += 4) Move(i, btVector3(0, 0.5f, 0));
  }
  ~Tree() {
    // The tree allocated the proxies and does not free them itself when destroyed.
    for (btBroadphaseProxy* p : proxies) tree.destroyProxy(p, nullptr);
  }
  btDbvtProxy& Proxy(int i) { return *static_cast<btDbvtProxy*>(proxies[static_cast<size_t>(i)]); }
  void Move(int i, const btVector3& by) {
    btDbvtProxy& p = Proxy(i);
    tree.setAabb(&p, p.m_aabbMin + by, p.m_aabbMax + by, nullptr);
  }
  // Turns a pointer into its creation number, so that two separate trees can be compared. Gives -1
  // for a proxy not in the list.
  int IndexOf(const btDbvtProxy* p) const {
    for (size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i] == p) return static_cast<int>(i);
    return -1;
  }
  // Every stage list in order, the update count, and where each proxy's leaf sits.
  std::vector<int> State() const {
    std::vector<int> s{static_cast<int>(tree.m_updates_call), tree.m_stageCurrent, tree.m_sets[0].m_leaves,
                       tree.m_sets[1].m_leaves};
    // The bound is inclusive because the list at STAGECOUNT holds the settled proxies.
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
      // A marker no proxy number can equal. Without it, lists {1}, {2} would read the same as {1,
      // 2}, {}.
      s.push_back(-100 - stage);
      for (const btDbvtProxy* p = tree.m_stageRoots[stage]; p; p = p->links[1]) s.push_back(IndexOf(p));
    }
    for (btBroadphaseProxy* p : proxies) s.push_back(static_cast<btDbvtProxy*>(p)->stage);
    return s;
  }
};

TEST(KeptBounds, SameBoundsRefreshLeavesTheTreeAsBulletDoes) {
  Tree bullet, ours;
  ASSERT_EQ(ours.State(), bullet.State());
  // Moving ones, settled ones (which go back to the moving set) and repeats.
  for (int i : {3, 0, 7, 3, 12, 23, 1, 0, 18, 18, 5}) {
    btDbvtProxy& p = bullet.Proxy(i);
    // Bullet counts a refresh with unchanged bounds as an update all the same: it moves the proxy
    // to the current stage's list, taking it out of the fixed set if it had settled.
    // RefreshSameBounds has to leave the same traces.
    bullet.tree.setAabb(&p, p.m_aabbMin, p.m_aabbMax, nullptr);
    RefreshSameBounds(ours.tree, ours.Proxy(i), nullptr);
    ASSERT_EQ(ours.State(), bullet.State()) << "after proxy " << i;
  }
  // One more collide moves the stage on and settles proxies from the lists just compared, so an
  // error in the links would show here.
  bullet.tree.collide(nullptr);
  ours.tree.collide(nullptr);
  EXPECT_EQ(ours.State(), bullet.State());
}

TEST(KeptBounds, HoldOnlyWhileEverythingTheyCameFromIsUnchanged) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  // The second box has the same size on purpose: swapping it in gives equal bounds, yet kept
  // bounds must stop holding.
  btBoxShape box(btVector3(1, 1, 1)), other(btVector3(1, 1, 1));
  btCompoundShape compound;
  compound.addChildShape(btTransform::getIdentity(), &box);
  btCollisionObject o;
  o.setCollisionShape(&box);
  o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  world.addCollisionObject(&o);

  const btTransform at(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(1, 2, 3));
  // The changes are lambdas without captures, so they convert to plain function pointers and get
  // everything they touch as arguments.
  struct Case {
    const char* change;
    void (*apply)(btCollisionObject&, btCollisionWorld&, btBoxShape&, btCompoundShape&);
    bool holds;
  };
  // Placing an object again with an equal transform raises Bullet's update revision but still has
  // to hold, so the answer must rest on the transform's value.
  const Case cases[] = {
      {"nothing", [](btCollisionObject&, btCollisionWorld&, btBoxShape&, btCompoundShape&) {}, true},
      {"placed the same again",
       [](btCollisionObject& x, btCollisionWorld&, btBoxShape&, btCompoundShape&) { x.setWorldTransform(btTransform(x.getWorldTransform())); },
       true},
      {"moved a hair",
       [](btCollisionObject& x, btCollisionWorld&, btBoxShape&, btCompoundShape&) {
         btTransform t = x.getWorldTransform();
         // The smallest step a float can take: x goes from 1 to about 1.00000012, so a comparison
         // with a tolerance would fail this case.
         t.getOrigin().setX(std::nextafter(t.getOrigin().x(), 10.0f));
         x.setWorldTransform(t);
       },
       false},
      {"turned",
       [](btCollisionObject& x, btCollisionWorld&, btBoxShape&, btCompoundShape&) {
         btTransform t = x.getWorldTransform();
         t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.31f));
         x.setWorldTransform(t);
       },
       false},
      {"another shape",
       [](btCollisionObject& x, btCollisionWorld&, btBoxShape& s, btCompoundShape&) { x.setCollisionShape(&s); }, false},
      {"a compound", [](btCollisionObject& x, btCollisionWorld&, btBoxShape&, btCompoundShape& c) { x.setCollisionShape(&c); },
       false},
      {"bounds set by someone else",
       [](btCollisionObject& x, btCollisionWorld& w, btBoxShape&, btCompoundShape&) {
         // Changes the proxy's bounds behind the object's back; shape, flags and transform stay as
         // they were, so only a look at the proxy itself can tell.
         w.getBroadphase()->setAabb(x.getBroadphaseHandle(), btVector3(0, 0, 0), btVector3(1, 1, 1), w.getDispatcher());
       },
       false},
      {"made a dynamic object",
       [](btCollisionObject& x, btCollisionWorld&, btBoxShape&, btCompoundShape&) { x.setCollisionFlags(0); }, false},
  };
  for (const Case& c : cases) {
    // Undoes whatever the previous case changed. The bounds are refreshed last, so that the proxy
    // matches this shape and placement when Note records them.
    o.setCollisionShape(&box);
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setWorldTransform(at);
    world.updateSingleAabb(&o);
    KeptBounds kept;
    EXPECT_FALSE(kept.StillHold(o)) << "nothing kept yet";
    kept.Note(o);
    c.apply(o, world, other, compound);
    EXPECT_EQ(kept.StillHold(o), c.holds) << c.change;
    if (c.holds) {
      // Holding means a refresh would give the very bounds the proxy has.
      const btVector3 lo = o.getBroadphaseHandle()->m_aabbMin, hi = o.getBroadphaseHandle()->m_aabbMax;
      // The old bounds were copied first, because this call overwrites them in the proxy.
      world.updateSingleAabb(&o);
      EXPECT_EQ(o.getBroadphaseHandle()->m_aabbMin, lo) << c.change;
      EXPECT_EQ(o.getBroadphaseHandle()->m_aabbMax, hi) << c.change;
    }
  }
  // The object is destroyed before the world, so it has to leave the world first.
  world.removeCollisionObject(&o);
}

}  // namespace
}  // namespace physics_test

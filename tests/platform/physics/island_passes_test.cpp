// The step's island passes over moving objects only, and its swept-contact pass cut short
// while no body asks for one, against Bullet's own passes: boxes falling into stacks and
// going to sleep beside still scenery and kinematic objects, with objects of each kind coming
// and going, leave every object's island fields, activation, motion and placement the same
// to the bit.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/internal/simulation.h"

namespace physics_test {
namespace {

using engine::physics_internal::Broadphase;
using engine::physics_internal::DynamicsWorld;

// One scene, built the same way for either world type, so a difference in state can only come from
// the world. The world uses the members declared above it and is destroyed before them. Objects
// are only appended to the list, so an index means the same object in both scenes: 0 is the
// ground, 1 to 30 the still boxes, 31 to 36 the falling ones, 37 the kinematic body and 38 its
// follower.
template <typename WorldType>
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape ground{btVector3(50, 1, 50)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btRigidBody* kinematic = nullptr;
  btCollisionObject* follower = nullptr;

  Scene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only active objects get their bounds refreshed each step, so the sleeping scenery is passed
    // over.
    world.setForceUpdateAllAabbs(false);
    Still(ground, btVector3(0, -1, 0));
    for (int i = 0; i < 30; ++i) Still(box, btVector3(-20.0f + 1.5f * i, 0.5f, 12));
    // Two columns of three, at x = -2 and x = 3. Centres start at heights 1, 2.2 and 3.4, which
    // leaves 0.2 m between boxes 1 m tall, and each is shifted 0.1 m further in z so that the
    // stacks are uneven.
    for (int i = 0; i < 6; ++i) Falling(btVector3(i < 3 ? -2.0f : 3.0f, 1.0f + 1.2f * (i % 3), 0.1f * i));
    auto body = std::make_unique<btRigidBody>(0, nullptr, &box);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Set before the body is added: a body of zero mass is put to sleep on adding, but
    // setActivationState does not replace DISABLE_DEACTIVATION.
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(8, 0.5f, 0)));
    world.addRigidBody(body.get());
    kinematic = body.get();
    objects.push_back(std::move(body));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&box);
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setWorldTransform(kinematic->getWorldTransform());
    world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(DISABLE_DEACTIVATION);
    follower = o.get();
    objects.push_back(std::move(o));
  }
  ~Scene() {
    // The list is destroyed before the world, so objects still in the world are taken out first.
    // Those already removed have no broadphase handle and are skipped.
    for (auto& o : objects)
      if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
  }
  void Still(btCollisionShape& shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Forced, since the plain setter can refuse a change of state.
    o->forceActivationState(ISLAND_SLEEPING);
    objects.push_back(std::move(o));
  }
  void Falling(const btVector3& at) {
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    auto body = std::make_unique<btRigidBody>(1, nullptr, &box, inertia);
    body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.2f * at.x()), at));
    world.addRigidBody(body.get());
    objects.push_back(std::move(body));
  }
  // The object leaves the world but stays in the list, so later indices hold and StateOf goes on
  // comparing it.
  void Remove(size_t i) { world.removeCollisionObject(objects[i].get()); }
  void Step(int n) {
    btTransform t = kinematic->getWorldTransform();
    // The place is worked out from n and not added up, so both scenes get identical values. x
    // grows by 0.02 m a step, while z climbs to 0.39 m and jumps back to 0 every 40 steps.
    t.setOrigin(btVector3(8 + 0.02f * static_cast<float>(n), 0.5f, 0.01f * static_cast<float>(n % 40)));
    kinematic->setWorldTransform(t);
    follower->setWorldTransform(t);
    // Zero substeps makes Bullet take exactly one step of the given length, with no time carried
    // over.
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }
};

// What a step leaves in each object, bit for bit.
template <typename WorldType>
std::vector<unsigned char> StateOf(const Scene<WorldType>& s) {
  std::vector<unsigned char> out;
  auto put = [&out](const void* p, size_t n) {
    out.insert(out.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
  };
  for (const auto& o : s.objects) {
    // The world array index is included because adding and removing objects reorders the world's
    // list, and that order must match too.
    const int fields[] = {o->getIslandTag(), o->getCompanionId(), o->getActivationState(), o->getWorldArrayIndex()};
    put(fields, sizeof fields);
    const btScalar fraction = o->getHitFraction();
    put(&fraction, sizeof fraction);
    // Whole transforms are copied as bytes, so even the unused fourth floats have to agree.
    put(&o->getWorldTransform(), sizeof(btTransform));
    if (const btRigidBody* b = btRigidBody::upcast(o.get())) {
      put(&b->getLinearVelocity(), sizeof(btVector3));
      put(&b->getAngularVelocity(), sizeof(btVector3));
    }
  }
  return out;
}

TEST(IslandPasses, MovingObjectsOnlyLeaveEverythingAsBulletsPassesDo) {
  Scene<btDiscreteDynamicsWorld> bullet;
  Scene<DynamicsWorld> ours;
  int asleep = 0;
  for (int n = 0; n < 320; ++n) {
    if (n == 100) {
      bullet.Falling(btVector3(-2, 6, 0));
      ours.Falling(btVector3(-2, 6, 0));
      bullet.Still(bullet.box, btVector3(3, 0.5f, 5));
      ours.Still(ours.box, btVector3(3, 0.5f, 5));
    }
    if (n == 200) {
      // Index 32 is the middle box of the column at x = -2.
      for (size_t i : {size_t{3}, size_t{32}}) {  // a still box and a sleeping one
        bullet.Remove(i);
        ours.Remove(i);
      }
    }
    bullet.Step(n);
    ours.Step(n);
    ASSERT_EQ(StateOf(ours), StateOf(bullet)) << "step " << n;
    // Counts one for each sleeping box in each step, not distinct boxes: six boxes asleep for 17
    // steps make 102. Scenery is left out because it sleeps from the start.
    for (const auto& o : ours.objects)
      asleep += o->getActivationState() == ISLAND_SLEEPING && !o->isStaticOrKinematicObject();
  }
  EXPECT_GT(asleep, 100) << "boxes went to sleep";
}

}  // namespace
}  // namespace physics_test

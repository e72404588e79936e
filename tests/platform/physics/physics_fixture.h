#pragma once
// Small scenes for the physics tests: a World stepped one fixed step per frame, objects with
// colliders and bodies, and a component that records the events it hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

// Writes "enter Gate", "stay Gate", "exit Gate", "hit Ground" (the other collider's object).
class Recorder final : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  std::vector<Collider*> others;

  void OnTriggerEnter(Collider& c) override { Note("enter", c); }
  void OnTriggerStay(Collider& c) override { Note("stay", c); }
  void OnTriggerExit(Collider& c) override { Note("exit", c); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Note("hit", *c.collider);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  // Events with consecutive stays folded into one "stay X".
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (out.empty() || out.back() != e || e.rfind("stay", 0) != 0) out.push_back(e);
    return out;
  }

 private:
  void Note(const char* kind, Collider& c) {
    events.push_back(std::string(kind) + " " + c.gameObject().name());
    others.push_back(&c);
  }
};

inline const ClassInfo& Recorder::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<Recorder>("Recorder");
  return info;
}

// One fixed step (0.02 s) per frame, gravity reset, log cleared.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world_(std::make_unique<SimulatedClock>(0.02)) {
    Physics::gravity = {0, -9.81f, 0};
    Physics::queriesHitTriggers = true;
    Physics::queriesHitBackfaces = false;
    Physics::autoSyncTransforms = false;
    LogSink::Instance().Clear();
  }
  ~PhysicsTest() override { Physics::gravity = {0, -9.81f, 0}; }

  void Build(const std::function<void()>& make) {
    world_.BuildScene("physics", [&](Scene&) { make(); });
  }
  void Steps(int n) { world_.RunFrames(n); }

  static GameObject& Object(const std::string& name, const Vector3& position, GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    o.transform().SetPosition(position);
    return o;
  }
  static BoxCollider& Box(GameObject& o, const Vector3& size = Vector3::one(), bool trigger = false) {
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
  }
  static Rigidbody& Body(GameObject& o, bool gravity = true) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.useGravity = gravity;
    return rb;
  }
  // A flat square of 2 triangles facing up, centred on the object.
  static std::shared_ptr<CollisionMesh> Quad(float half) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
  }
  static MeshCollider& Ground(GameObject& o, float half = 20) {
    auto& m = o.AddComponent<MeshCollider>();
    m.SetMesh(Quad(half));
    return m;
  }

  World world_;
};

}  // namespace physics_test

// One physics step of a race (4 bikes, each a body with a frame box, two wheel spheres and a
// kick trigger, riding along a 20,000-triangle road through 400 box triggers, events
// included), the wheels' ray casts, and what building the road's collision mesh costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/internal/mesh_cache.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

using namespace engine;

class EventCounter final : public Component {
  ENGINE_COMPONENT(EventCounter)
 public:
  int64_t events = 0;
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
  void OnCollisionEnter(const Collision&) override { ++events; }
};

const ClassInfo& EventCounter::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<EventCounter>("EventCounter");
  return info;
}

constexpr int kColumns = 10;    // 1 m cells across the road
constexpr int kRows = 1000;     // 1 m cells along it: 2 * 10 * 1000 = 20,000 triangles
constexpr int kTriggers = 400;  // every 2.5 m
constexpr float kSpeed = 20;    // m/s

float RoadHeight(float z) { return 0.5f * std::sin(z / 40.0f); }

std::shared_ptr<CollisionMesh> Road() {
  auto mesh = std::make_shared<CollisionMesh>();
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c) {
      float z = static_cast<float>(r);
      mesh->vertices.push_back({static_cast<float>(c) - kColumns / 2.0f, RoadHeight(z), z});
    }
  auto at = [](int r, int c) { return r * (kColumns + 1) + c; };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      mesh->triangles.insert(mesh->triangles.end(), {at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c), at(r + 1, c + 1),
                                                     at(r, c + 1)});
  return mesh;
}

struct RaceScene {
  std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<SimulatedClock>(0.02));
  std::vector<Rigidbody*> bikes;
  std::vector<EventCounter*> counters;

  RaceScene() {
    world->BuildScene("race", [&](Scene&) {
      GameObject& road = GameObject::Create("Road");
      auto& surface = road.AddComponent<MeshCollider>();
      surface.SetMesh(Road());
      surface.friction = 0;  // the bike controllers drive the wheels, not surface friction
      for (int i = 0; i < kTriggers; ++i) {
        GameObject& t = GameObject::Create("Checkpoint" + std::to_string(i));
        t.transform().SetPosition({0, 1.5f, 2.5f * static_cast<float>(i)});
        auto& box = t.AddComponent<BoxCollider>();
        box.size = {12, 4, 1};
        box.isTrigger = true;
        counters.push_back(&t.AddComponent<EventCounter>());
      }
      for (int i = 0; i < 4; ++i) {
        GameObject& bike = GameObject::Create("Bike" + std::to_string(i));
        bike.transform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), 1.0f, 5});
        auto& rb = bike.AddComponent<Rigidbody>();
        rb.mass = 200;
        rb.angularDrag = 0.5f;
        rb.drag = 0.1f;  // with the throttle below, cruises at 20 m/s
        rb.constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;  // no rider steering here
        auto& frame = bike.AddComponent<BoxCollider>();
        frame.size = {0.4f, 0.6f, 1.6f};
        frame.center = {0, 0.5f, 0};
        for (float z : {-0.7f, 0.7f}) {
          GameObject& wheel = GameObject::Create("Wheel", &bike.transform());
          wheel.transform().SetLocalPosition({0, 0, z});
          auto& tyre = wheel.AddComponent<SphereCollider>();
          tyre.radius = 0.35f;
          tyre.friction = 0;
        }
        GameObject& kick = GameObject::Create("KickZone", &bike.transform());
        kick.transform().SetLocalPosition({0.8f, 0.6f, 0});
        auto& zone = kick.AddComponent<BoxCollider>();
        zone.size = {0.6f, 0.8f, 1.2f};
        zone.isTrigger = true;
        counters.push_back(&bike.AddComponent<EventCounter>());
        bikes.push_back(&rb);
      }
    });
    Restart();
    for (int i = 0; i < 20; ++i) PhysicsWorld::Instance().Step(0.02f);
  }

  void Restart() {
    for (size_t i = 0; i < bikes.size(); ++i) {
      bikes[i]->SetPosition({-3.0f + 2.0f * static_cast<float>(i), RoadHeight(5) + 0.4f, 5});
      bikes[i]->SetRotation(Quaternion::identity());
      bikes[i]->SetVelocity({0, 0, kSpeed});
      bikes[i]->SetAngularVelocity(Vector3::zero());
    }
  }

  int64_t Events() const {
    int64_t n = 0;
    for (const EventCounter* c : counters) n += c->events;
    return n;
  }
};

void BM_RaceStep(benchmark::State& state) {
  RaceScene scene;
  PhysicsWorld& physics = PhysicsWorld::Instance();
  int step = 0;
  int64_t before = scene.Events();
  for (auto _ : state) {
    // Keep the throttle on, as the bike controllers do, and ride the 1 km again when done.
    for (Rigidbody* rb : scene.bikes) rb->AddRelativeForce({0, 0, 400});
    physics.Step(0.02f);
    if (++step % 2000 == 0) scene.Restart();
  }
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(scene.Events() - before) / static_cast<double>(state.iterations()));
  state.counters["bike z"] = scene.bikes[0]->position().z;
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The ray casts a vehicle makes each step: eight down onto the road.
void BM_WheelRaycasts(benchmark::State& state) {
  RaceScene scene;
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      Vector3 from{-3.0f + static_cast<float>(i % 4) * 2.0f, 3, 100.0f + static_cast<float>(i)};
      hits += Physics::Raycast(from, Vector3::down(), hit, 5, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore);
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_WheelRaycasts)->Unit(benchmark::kMicrosecond);

// What a scene load pays for one new road mesh: its tree and its edge table.
void BM_BuildRoadMesh(benchmark::State& state) {
  const std::shared_ptr<const CollisionMesh> road = Road();
  std::string problem;
  for (auto _ : state) {
    physics_internal::MeshCache::ForgetKept();
    physics_internal::MeshCache cache;
    benchmark::DoNotOptimize(cache.Get(road, Vector3::one(), problem));
  }
  physics_internal::MeshCache::ForgetKept();
  state.counters["triangles"] = static_cast<double>(road->triangleCount());
}
BENCHMARK(BM_BuildRoadMesh)->Unit(benchmark::kMillisecond);

}  // namespace

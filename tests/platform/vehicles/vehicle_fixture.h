#pragma once
// Small worlds for the vehicle tests: flat ground, a bike, a route, settings in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/vehicles/bike_body.h"

namespace engine::testing {

// A flat static floor at y = 0: two triangles (ray casts against a huge box are not exact
// enough for wheel rays; roads and terrain are meshes too).
inline GameObject& Ground(float size = 4000) {
  GameObject& g = GameObject::Create("Ground");
  auto mesh = std::make_shared<CollisionMesh>();
  float h = size / 2;
  mesh->vertices = {{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}};
  mesh->triangles = {0, 2, 3, 0, 3, 1};  // clockwise seen from above
  g.AddComponent<MeshCollider>().SetMesh(mesh);
  return g;
}

// A bike body standing on the ground at `at`.
inline GameObject& BikeBody(const std::string& name, const Vector3& at = {}, float yaw = 0) {
  GameObject& bike = GameObject::Create(name);
  bike.transform().SetPosition(at + Vector3{0, 0.2f, 0});
  bike.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  AddBikeBody(bike);
  return bike;
}

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = PrefsStore::InMemory();
    PlayerPrefs::SetStore(prefs_.get());
    AudioListener::Reset();
    world_ = std::make_unique<World>();
  }
  void TearDown() override {
    world_.reset();
    PlayerPrefs::SetStore(nullptr);
  }

  // Builds the fixture scene: `fill` creates its objects.
  template <typename Fn>
  void Build(Fn&& fill) {
    world_->BuildScene("test", [&](Scene&) { fill(); });
  }

  void Seconds(float s) { world_->RunFor(s); }
  void Frames(int n) { world_->RunFrames(n); }

  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<World> world_;
};

// Yaw in degrees (-180..180] of a transform's heading.
inline float HeadingOf(const Transform& t) {
  Vector3 f = t.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace engine::testing

#include "scenes/gameplay_alt_riders.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/vehicles/bike_controller.h"
#include "riders/bike_ai.h"
#include "scenes/race_scene_models.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kSide = kGameplayLoopSide;
constexpr int kLaps = 20;       // route points listed for this many laps
constexpr float kPace = 25.0f;  // km/h
constexpr engine::Color kWall{0.55f, 0.5f, 0.42f};
constexpr float kField = kGameplayField;

GameObject& Zone(const std::string& name, const char* tag, const Vector3& at, float yaw, const Vector3& size) {
  GameObject& zone = GameObject::Create(name);
  zone.SetTag(tag);
  zone.layer = 2;  // ray casts pass through
  zone.transform().SetPosition(at);
  zone.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  box.center = {0, size.y / 2, 0};
  return zone;
}

}  // namespace

void RideGameplayLoop(GameObject* const* bikes, int count) {
  // A low wall round the field: a rider that drifts off the loop is stopped there and finds
  // its way out with the stuck turn.
  for (int side = 0; side < 4; ++side) {
    GameObject& wall = GameObject::Create("Wall" + std::to_string(side));
    const float s = side % 2 == 0 ? 1.0f : -1.0f;
    wall.transform().SetPosition(side < 2 ? Vector3{s * kField, 0, 0} : Vector3{0, 0, s * kField});
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.size = side < 2 ? Vector3{1, 1.2f, 2 * kField} : Vector3{2 * kField, 1.2f, 1};
    box.center = {0, 0.6f, 0};
    ModelPart(wall, "Surface", ModelShape::Box, box.size, box.center, kWall);
  }
  // Clockwise seen from above: up the left side (+z), along the top (+x), down the right
  // side and back along the bottom to the start.
  const Vector3 corners[4] = {{0, 0, kSide}, {kSide, 0, kSide}, {kSide, 0, 0}, {0, 0, 0}};
  const float headings[4] = {0, 90, 180, 270};
  std::vector<engine::Transform*> loop;
  for (int i = 0; i < 4; ++i) {
    const Vector3 along = Quaternion::Euler(0, headings[i], 0) * Vector3::forward();
    const Vector3 next = Quaternion::Euler(0, headings[(i + 1) % 4], 0) * Vector3::forward();
    // The turn order at the corner, and the route point well into the next side: nearer
    // than 20 m to its point a bike holds its heading, which would cancel the turn.
    Zone("Right" + std::to_string(i), "Right", corners[i] - along * 8.0f, headings[i], {30, 3, 1});
    GameObject& point = Zone("AIPoint" + std::to_string(i), "AIPoint", corners[i] + next * (kSide / 2),
                             headings[(i + 1) % 4], {40, 3, 2});
    loop.push_back(&point.transform());
  }
  for (int b = 0; b < count; ++b) {
    GameObject& bike = *bikes[b];
    // An easy pace the turn orders are laid out for.
    bike.AddComponent<engine::BikeController>().maxSpeed = kPace;
    auto& ai = bike.AddComponent<BikeAI>();
    for (int lap = 0; lap < kLaps; ++lap) ai.pointsAI.insert(ai.pointsAI.end(), loop.begin(), loop.end());
  }
}

}  // namespace game

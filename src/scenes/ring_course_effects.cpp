// The alternative race scene's ring course: the ring level chosen on the 8-tile grid
// ("Level" + "levelConditions", the name the ring pick-ups look for) with its spinning rings,
// only the first one open, each opening the next and the last ("pointEnd") the finish; a
// rival riding the course that `raceend` tunes at the start and stops after its first lap; a
// crate knocked over at the start. The fifteen race levels of "4_Gamplay" carry none of this.
#include <algorithm>
#include <cmath>
#include <string>

#include "effects/followers.h"
#include "effects/tween_loops.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/player_prefs.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "race/raceend.h"
#include "race/rings_collect.h"
#include "scenes/gameplay_alt_riders.h"
#include "scenes/race_scene_models.h"
#include "scenes/scene_effects.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr Color kRing{1.0f, 0.8f, 0.1f};
constexpr Color kRingEnd{0.2f, 0.85f, 0.3f};
constexpr Color kRival{0.5f, 0.1f, 0.6f};
constexpr Color kCrate{0.55f, 0.38f, 0.18f};
constexpr int kRings = 6;
// The course runs along the middle of the scene's road loop, the way its riders go, with
// its corners rounded.
constexpr float kCornerRadius = 12.0f;

// Built by appending (GCC 12 warns falsely on "x" + string).
std::string Named(const char* prefix, int n, const char* suffix = "") {
  std::string s(prefix);
  s.append(std::to_string(n)).append(suffix);
  return s;
}

// A point of the course, `turn` of a full lap from its start (on the loop's left side, just
// past its corner), and the heading there (degrees about y, 0 along +z). The loop is ridden
// clockwise seen from above: up the left side, along the top, down the right side, back
// along the bottom; each leg is a straight and then a quarter turn to the right.
Vector3 OnCourse(float turn, float& headingDegrees) {
  const float side = kGameplayLoopSide;
  const float straight = side - 2 * kCornerRadius;
  const float arc = 0.5f * engine::kPi * kCornerRadius;
  const float leg = straight + arc;
  const Vector3 starts[4] = {{0, 0, kCornerRadius}, {kCornerRadius, 0, side}, {side, 0, side - kCornerRadius},
                             {side - kCornerRadius, 0, 0}};
  float distance = (turn - std::floor(turn)) * 4 * leg;
  const int k = std::min(3, static_cast<int>(distance / leg));
  distance -= static_cast<float>(k) * leg;
  const float heading = 90.0f * static_cast<float>(k);
  const Vector3 ahead = Quaternion::Euler(0, heading, 0) * Vector3::forward();
  const Vector3 right = Quaternion::Euler(0, heading + 90, 0) * Vector3::forward();
  if (distance <= straight) {
    headingDegrees = heading;
    return starts[k] + ahead * distance;
  }
  const float angle = (distance - straight) / kCornerRadius;
  const Vector3 centre = starts[k] + ahead * straight + right * kCornerRadius;
  headingDegrees = heading + angle * engine::kRad2Deg;
  return centre - right * (kCornerRadius * std::cos(angle)) + ahead * (kCornerRadius * std::sin(angle));
}

void Rings(int course) {
  GameObject& level = GameObject::Create(Named("Level", course));
  for (int k = 1; k <= kRings; ++k) {
    float heading = 0;
    const Vector3 at = OnCourse(static_cast<float>(k) / (kRings + 1), heading);
    GameObject& ring = GameObject::Create(Named("Ring (", k, ")"), &level.transform());
    ring.transform().SetPosition(at + Vector3(0, 2.2f, 0));
    ring.transform().SetRotation(Quaternion::Euler(0, heading, 0));  // its gate across the road
    ring.SetTag(k == kRings ? "pointEnd" : "point");
    ring.layer = 2;  // wheel rays pass through
    auto& gate = ring.AddComponent<engine::BoxCollider>();
    gate.isTrigger = true;
    gate.size = {4, 4, 1.5f};
    // The hoop spins in its own plane; it is a child so the trigger stays put.
    GameObject& hoop = GameObject::Create("Hoop", &ring.transform());
    ModelPart(hoop, "Rim", ModelShape::Torus, {3.6f, 3.6f, 3.6f}, {0, 0, 0}, k == kRings ? kRingEnd : kRing, {90, 0, 0});
    ModelPart(hoop, "Marker", ModelShape::Box, {0.5f, 0.5f, 0.14f}, {0, 1.75f, 0}, {1, 1, 1});
    hoop.AddComponent<RingMove>();
    ring.AddComponent<rings_collect>();
    ring.SetActive(k == 1);
  }
}

GameObject& Route() {
  GameObject& route = GameObject::Create("RingRoute");
  constexpr int kPoints = 32;
  for (int i = 0; i < kPoints; ++i) {
    float heading = 0;
    GameObject& point = GameObject::Create(Named("Waypoint", i + 1), &route.transform());
    point.transform().SetPosition(OnCourse(static_cast<float>(i) / kPoints, heading));
  }
  route.AddComponent<engine::WaypointContainer>();
  return route;
}

void Rival(GameObject& route) {
  float heading = 0;
  GameObject& bike = GameObject::Create("RingRival");
  bike.SetTag("enemy");
  bike.transform().SetPosition(OnCourse(0, heading) + Vector3(0, 0.05f, 0));
  bike.transform().SetRotation(Quaternion::Euler(0, heading, 0));
  auto& body = bike.AddComponent<engine::Rigidbody>();
  body.mass = 200;
  auto& box = bike.AddComponent<engine::BoxCollider>();
  box.size = {0.5f, 0.8f, 1.9f};
  box.center = {0, 0.8f, 0};
  bike.AddComponent<engine::VehicleController>();
  auto& ai = bike.AddComponent<engine::AIVehicleController>();
  ai.route = &route;
  ai.mayDrive = true;
  ai.topSpeed = 45;
  BuildBikeModel(bike, kRival);
  bike.AddComponent<raceend>();
}

void Crate() {
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({8, 0.6f, 6});
  ModelPart(crate, "Box", ModelShape::Box, {1.2f, 1.2f, 1.2f}, {0, 0, 0}, kCrate);
  auto& body = crate.AddComponent<engine::Rigidbody>();
  body.mass = 20000;  // the start's push only tips it over and slides it a little
  crate.AddComponent<engine::BoxCollider>().size = {1.2f, 1.2f, 1.2f};
  crate.AddComponent<AddingForce>();
}

}  // namespace

void AddRingCourse() {
  Rings(engine::PlayerPrefs::GetInt("levelConditions"));
  Rival(Route());
  Crate();
}

}  // namespace game

#include "scenes/gameplay_alt_set.h"

#include <cmath>

#include "cameras/orbit_cameras.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "scenes/gameplay_alt_riders.h"
#include "scenes/set_pieces.h"
#include "scenes/track_visuals.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kRoadWidth = 12.0f;
constexpr float kSurfaceY = 0.012f;  // just above the ground, under the wheels' contact
constexpr Color kAsphalt{0.22f, 0.22f, 0.24f, 1};
constexpr Color kLine{0.92f, 0.92f, 0.88f, 1};

// One side of the loop from corner `a` to corner `b` (straight along x or z), its road
// reaching over the corners so the four sides meet in square corners, with both edge lines
// and a dashed centre line.
void Side(GameObject& set, const Vector3& a, const Vector3& b) {
  const Vector3 mid = (a + b) * 0.5f;
  const bool alongZ = std::fabs(b.z - a.z) > std::fabs(b.x - a.x);
  const float length = (b - a).magnitude();
  auto box = [&](float along, float across) { return alongZ ? Vector3{across, 0.02f, along} : Vector3{along, 0.02f, across}; };
  auto at = [&](float alongOffset, float acrossOffset, float y) {
    return alongZ ? Vector3{mid.x + acrossOffset, y, mid.z + alongOffset} : Vector3{mid.x + alongOffset, y, mid.z + acrossOffset};
  };
  const float half = kRoadWidth * 0.5f;
  SetSlab(set, "Road", box(length + kRoadWidth, kRoadWidth), at(0, 0, kSurfaceY), kAsphalt, 1);
  SetSlab(set, "OuterLine", box(length + kRoadWidth - 0.6f, 0.25f), at(0, half - 0.4f, kSurfaceY + 0.004f), kLine, 0);
  SetSlab(set, "OuterLine", box(length + kRoadWidth - 0.6f, 0.25f), at(0, -half + 0.4f, kSurfaceY + 0.004f), kLine, 0);
  for (float d = -length * 0.5f + 8; d < length * 0.5f - 6; d += 8)
    SetSlab(set, "Dash", box(3, 0.18f), at(d, 0, kSurfaceY + 0.004f), kLine, 0);
}

}  // namespace

void BuildGameplayAltSet(GameObject& camera, GameObject& followed) {
  ApplyTrackLook("meadow");
  GameObject& set = GameObject::Create("Set");
  const float s = kGameplayLoopSide;
  const Vector3 corners[4] = {{0, 0, 0}, {0, 0, s}, {s, 0, s}, {s, 0, 0}};
  for (int i = 0; i < 4; ++i) Side(set, corners[i], corners[(i + 1) % 4]);
  SetProp(set, "gantry", {0, 0, 10}, {kRoadWidth + 1, 9, 1.2f}, 0);
  SetProp(set, "grandstand", {-16, 0, 24}, {8, 6, 22}, 90);
  SetProp(set, "billboard", {s + 12, 0, s * 0.5f}, {10, 6, 0.6f}, 90);

  // Trees round the field inside its wall; the loop's middle stays open for the camera.
  const float field = kGameplayField - 6;
  for (int i = 0; i < 28; ++i) {
    const float t = static_cast<float>(i) / 28.0f * 2.0f * engine::kPi;
    const float wobble = 1.0f + 0.06f * std::sin(static_cast<float>(i) * 2.7f);
    const Vector3 spot{std::cos(t) * field * wobble, 0, std::sin(t) * field * wobble};
    const float height = 7.0f + 3.0f * std::fabs(std::sin(static_cast<float>(i) * 1.3f));
    SetProp(set, i % 3 == 0 ? "tree" : "pine", spot, {height * 0.45f, height, height * 0.45f}, static_cast<float>(i) * 37.0f);
  }

  // The trackside camera: high in the loop's middle, a long lens on the bike it follows.
  camera.transform().SetPosition({s * 0.5f, 7.5f, s * 0.5f});
  camera.transform().LookAt(followed.transform().position());
  auto* lens = camera.GetComponent<engine::Camera>();
  if (lens) {
    lens->fieldOfView = 38;
    lens->fitAspect = 1.0f;  // the pack stays in frame on a phone held upright
  }
  camera.AddComponent<camscr>().bike = &followed;
}

}  // namespace game

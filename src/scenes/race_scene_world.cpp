// The race world: finish lines, then the tracks, routes, brake zones, start points and level
// objects from the track files, handed to the race controller as its fields.
#include <algorithm>
#include <initializer_list>

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/render/model_asset.h"
#include "platform/render/render_settings.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "race/play_levels.h"
#include "race/play.h"
#include "scenes/race_scene_models.h"
#include "scenes/race_scene_parts.h"
#include "scenes/set_pieces.h"
#include "scenes/track_assets.h"
#include "scenes/track_builder.h"
#include "scenes/track_dressing.h"
#include "scenes/track_mesh.h"
#include "scenes/track_visuals.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr Color kCheckerWhite{0.95f, 0.95f, 0.95f};
constexpr Color kCheckerBlack{0.1f, 0.1f, 0.1f};
constexpr Color kGateRed{0.8f, 0.12f, 0.1f};
// Where the finish marker of levels 5 and 11 stands (their controller only scales it).
constexpr Vector3 kSharedFinishMarker{-1482.0f, 190.6f, 1975.8f};

// Wide and tall enough for the widest road any level finishes on.
Vector3 FinishTriggerSize() {
  Vector3 size{24, 8, 3};
  if (auto set = TrackAssets())
    for (const TrackLevel& l : set->levels) {
      size.x = std::max(size.x, l.finish.size.x);
      size.y = std::max(size.y, l.finish.size.y);
      size.z = std::max(size.z, l.finish.size.z);
    }
  return size;
}

GameObject& FinishTrigger(const char* name, const char* tag, const Vector3& size) {
  GameObject& line = GameObject::Create(name);
  line.SetTag(tag);
  line.layer = kTriggerLayer;
  auto& box = line.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  box.center = {0, size.y * 0.5f, 0};
  return line;
}

}  // namespace

void BuildRaceFinishLines(RaceSceneParts& parts) {
  play& p = *parts.controller;
  Vector3 size = FinishTriggerSize();
  float half = size.x * 0.5f;

  // The player's line with its gate: children 0 and 1 are the gate's models, then the posts,
  // the strip across the road and the map marker.
  GameObject& finish = FinishTrigger("finishPoint", "Finish", size);
  ModelPart(finish, "Banner", ModelShape::Box, {size.x, 1.2f, 0.1f}, {0, 6.2f, 0}, kCheckerWhite);
  ModelPart(finish, "Arch", ModelShape::Box, {size.x + 0.6f, 0.4f, 0.4f}, {0, 7.0f, 0}, kGateRed);
  ModelPart(finish, "Box001", ModelShape::Box, {0.5f, 7.2f, 0.5f}, {-half, 3.6f, 0}, kGateRed);
  ModelPart(finish, "Box002", ModelShape::Box, {0.5f, 7.2f, 0.5f}, {half, 3.6f, 0}, kGateRed);
  GameObject& strip = GameObject::Create("polySurface2", &finish.transform());
  for (int i = 0; i < 8; ++i)
    ModelPart(strip, RaceNumbered("Square ", static_cast<size_t>(i)), ModelShape::Box, {size.x / 8, 0.02f, 1.0f},
              {-half + size.x / 16 + i * size.x / 8, 0.03f, 0}, i % 2 ? kCheckerBlack : kCheckerWhite);
  BuildMapMarker(finish, kCheckerWhite);
  p.finishPoint = &finish;

  p.finishOppo = &FinishTrigger("finishOppo", "Oppo", size);
  // The extra finish marker some levels place every frame; the others leave it unseen.
  GameObject& marker = GameObject::Create("finishIcon");
  marker.layer = kMapIconLayer;
  marker.transform().SetPosition(kSharedFinishMarker);
  marker.transform().SetLocalScale({0.001f, 0.001f, 0.001f});
  BuildMapMarker(marker, kCheckerWhite, "Marker").transform().SetLocalPosition({0, 0, 0});
  p.finishIcon = &marker;
}

namespace {

// Flag poles beside the finish lines of a group of levels; the level-complete step takes
// them down so the result panel stands clear.
GameObject& FinishDressing(const char* name, std::initializer_list<int> levels, const Color& flag) {
  GameObject& group = GameObject::Create(name);
  for (int level : levels) {
    const LevelFinish* f = FinishOf(level);
    if (!f) continue;
    GameObject& spot = GameObject::Create(RaceNumbered("Level ", static_cast<size_t>(level)), &group.transform());
    spot.transform().SetPosition(f->position);
    spot.transform().SetRotation(YawRotation(YawRadians(f->yawDegrees)));
    for (float side : {-1.0f, 1.0f}) {
      ModelPart(spot, side < 0 ? "LeftPole" : "RightPole", ModelShape::Cylinder, {0.15f, 9.0f, 0.15f},
                {side * 16.0f, 4.5f, -6.0f}, kCheckerWhite);
      ModelPart(spot, side < 0 ? "LeftFlag" : "RightFlag", ModelShape::Box, {1.6f, 1.0f, 0.05f},
                {side * 16.0f + side * 0.8f, 8.3f, -6.0f}, flag);
    }
  }
  return group;
}

// The last level's final scene: a camera over its finish line and fireworks.
GameObject& FinalCut() {
  const LevelFinish* f = FinishOf(kLastLevel);
  GameObject& cut = GameObject::Create("finalCut");
  cut.transform().SetPosition(f->position);
  cut.transform().SetRotation(YawRotation(YawRadians(f->yawDegrees)));
  GameObject& lens = GameObject::Create("Camera", &cut.transform());
  lens.transform().SetLocalPosition({14, 9, -22});
  lens.transform().LookAt(cut.transform().TransformPoint({0, 3, 0}));
  auto& cam = lens.AddComponent<engine::Camera>();
  cam.depth = 3;
  cam.cullingMask &= ~(1 << kMapIconLayer);
  const Color colours[] = {{1, 0.3f, 0.2f}, {0.3f, 0.7f, 1}, {1, 0.9f, 0.2f}};
  for (int i = 0; i < 3; ++i) {
    GameObject& burst = GameObject::Create(RaceNumbered("Firework ", static_cast<size_t>(i)), &cut.transform());
    burst.transform().SetLocalPosition({-12.0f + 12.0f * i, 2, 10});
    burst.transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
    auto& ps = burst.AddComponent<engine::ParticleSystem>();
    ps.startColor = colours[i];
    ps.startSpeed = 18;
    ps.startLifetime = 2.5f;
    ps.startSize = 0.6f;
    ps.gravityModifier = 0.4f;
    ps.emissionRate = 40;
    ps.shapeAngle = 35;
    burst.AddComponent<engine::ParticleSystemRenderer>();
  }
  cut.SetActive(false);
  return cut;
}

// A gantry over the road at a line (position and heading), as wide as the road there.
void Gantry(GameObject& track, const char* name, const engine::Vector3& at, float yaw, float width) {
  auto props = engine::SharedModel(kPropsModel);
  int node = props ? props->NodeIndex("gantry") : -1;
  if (node < 0) return;
  GameObject& spot = GameObject::Create(name, &track.transform());
  spot.transform().SetPosition(at);
  spot.transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  GameObject& gantry = engine::InstantiateModelNode(*props, node, &spot.transform());
  gantry.transform().SetLocalPosition({0, 0, -4});
  gantry.transform().SetLocalScale({width, 9, 1.2f});
  ToLayer(gantry, kOffMapLayer);
}

// A props-model node standing at `at` (world) facing `yaw`, scaled to `size`; solid when `solid`.
void StartProp(GameObject& group, const char* node, const engine::Vector3& at, float yaw, const engine::Vector3& size,
               bool solid) {
  GameObject* spot = SetProp(group, node, at, size, yaw);
  if (!spot) return;
  spot->transform().SetPosition(at);
  spot->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  if (!solid) return;
  auto& box = spot->AddComponent<engine::BoxCollider>();
  box.size = size;
  box.center = {0, size.y * 0.5f, 0};
}

// Signs along the start straight beyond the shoulders, and cones on the shoulders at the
// line, so the start reads as one from the grid.
void StartDressing(GameObject& track, const TrackCourse& course) {
  GameObject& props = GameObject::Create(kStartPropsGroup, &track.transform());
  const size_t n = course.points.size();
  for (size_t k : {size_t{2}, n - 3}) {
    if (k >= n || k + 1 >= n) continue;
    const CenterPoint& p = course.points[k];
    float yaw = YawOf(course.points[k + 1].position - p.position);
    engine::Vector3 right = YawRight(yaw);
    float side = p.width * 0.5f + kRoadShoulder + kRoadBank + 1.5f;
    for (float s : {-1.0f, 1.0f})
      StartProp(props, "billboard", p.position + right * (side * s), yaw + (s < 0 ? 90.0f : -90.0f), {6, 5, 1.5f},
                true);
  }
  const CenterPoint& first = course.points.front();
  float yaw = YawOf(course.points[1].position - first.position);
  engine::Vector3 right = YawRight(yaw), forward = YawForward(yaw);
  for (float s : {-1.0f, 1.0f})
    for (float along : {-6.0f, 0.0f, 6.0f})
      StartProp(props, "cone", first.position + right * (s * (first.width * 0.5f + 0.8f)) + forward * along, 0,
                {0.45f, 0.7f, 0.45f}, false);
}

// The start-finish gantry over the course's first point, where every race starts, and a
// second one over the level's finish line where that lies elsewhere on the lap.
void StartFinishGantries(GameObject& track, const TrackCourse& course, const TrackLevel& level) {
  if (course.points.size() < 2) return;
  const CenterPoint& first = course.points.front();
  float yaw = YawOf(course.points[1].position - first.position);
  Gantry(track, "StartFinishGantry", first.position, yaw, first.width + 2 * kRoadShoulder + 2);
  StartDressing(track, course);
  if (engine::Vector3::Distance(level.finish.position, first.position) > 30.0f)
    Gantry(track, "FinishGantry", level.finish.position, level.finish.yaw, level.finish.size.x + 4);
}

// The raced track's own look: its theme's sky, fog and ground, the gantry, and its dressing
// merged into few draws. Only that track is shown, so only it is dressed this way.
void DressRacedTrack(const TrackSet& set, const TrackSceneObjects& objects) {
  const TrackLevel* level = set.FindLevel(GameManager::currentLevel);
  if (!level) return;
  const TrackLayout* layout = set.FindTrack(level->track);
  GameObject* track = objects.track(level->track);
  if (!layout || !track) return;
  ApplyTrackLook(layout->theme);
  if (const TrackCourse* course = set.world.FindCourse(layout->course)) StartFinishGantries(*track, *course, *level);
  BatchTrackDressing(*track);
  // The dressing and the bikes fade out past this at the default quality (less on lower ones).
  engine::RenderSettings::SetLayerCullDistance(kDetailLayer, kDetailCullMetres);
}

}  // namespace

void BuildRaceWorld(RaceSceneParts& parts) {
  play& p = *parts.controller;
  auto set = TrackAssets();
  if (!set) {
    // The race cannot be laid out; the controller reports each missing piece as it meets it.
    engine::Debug::LogError("The race world could not be built: " + TrackAssetsError());
    return;
  }
  TrackBuildOptions options;
  options.meshes = &TrackAssetMeshes();
  // Only the raced track (of the level the controller will race, a missing one clamped as it
  // clamps it) gets its props: the other six, switched off all race, keep their road and
  // volumes without hundreds of objects each.
  const int level = std::clamp(GameManager::currentLevel, 0, kLastLevel);
  if (const TrackLevel* raced = set->FindLevel(level)) options.propsOnlyFor = {raced->track};
  // And only the rivals' routes and brake zones the level uses get their thousands of boxes.
  if (const LevelPlacement* placement = PlacementOf(level))
    options.routesOnlyFor = {RouteFieldName(placement->rivalRoute), RouteFieldName(placement->extraRoute),
                             BrakeZoneFieldName(placement->brakeZones)};
  parts.track = BuildTrackScene(*set, options);
  const TrackSceneObjects& t = parts.track;
  DressRacedTrack(*set, t);

  GameObject** tracks[] = {&p.track1, &p.track2, &p.track3, &p.track4, &p.track5, &p.track6, &p.track7};
  for (size_t i = 0; i < 7; ++i) *tracks[i] = t.track(RaceNumbered("track", i + 1));
  auto route = [&](const char* name) {
    auto it = t.routes.find(name);
    return it == t.routes.end() ? nullptr : it->second;
  };
  auto brakes = [&](const char* name) {
    auto it = t.brakeZones.find(name);
    return it == t.brakeZones.end() ? nullptr : it->second;
  };
  p.waypointsContainer = route("waypointsContainer");
  p.waypointsContainer2 = route("waypointsContainer2");
  p.waypointsContainer3 = route("waypointsContainer3");
  p.waypointsContainer4 = route("waypointsContainer4");
  p.waypointsContainer5 = route("waypointsContainer5");
  p.waypointsContainer8 = route("waypointsContainer8");
  p.B1 = brakes("B1");
  p.B2 = brakes("B2");
  p.B4 = brakes("B4");
  p.B5 = brakes("B5");
  p.PlayerPos = t.playerStarts;
  p.AIPOS = t.aiStarts;
  p.levels_hurdles = t.levels;

  p.finalCut = &FinalCut();
  p.Cut012 = &FinishDressing("Cut012", {0, 1, 2}, {0.9f, 0.2f, 0.2f});
  p.Cut6 = &FinishDressing("Cut6", {6}, {0.2f, 0.8f, 0.3f});
  p.Cut39 = &FinishDressing("Cut39", {3, 9}, {0.2f, 0.4f, 0.9f});
  p.Cut1713 = &FinishDressing("Cut1713", {7, 13}, {0.95f, 0.75f, 0.1f});

  // The level preview cameras leave the map markers to the mini-maps.
  for (GameObject* level : t.levels)
    if (engine::Transform* cam = level->transform().Find("Camera"))
      if (auto* c = cam->gameObject().GetComponent<engine::Camera>()) c->cullingMask &= ~(1 << kMapIconLayer);
}

}  // namespace game

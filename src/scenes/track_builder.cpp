/*
 * Turns a loaded TrackSet into the objects of the race: terrain and unowned roads first, then the
 * track layouts, the rivals' route and brake-zone containers, the start points and the levels.
 * BuildTrackScene drives it all and hands back pointers to what it made, with tracks, containers
 * and levels left switched off. Road and terrain shapes come through a TrackMeshStore, which
 * PrepareTrackPieces can fill beforehand under the same keys. The makers of those shapes hold
 * references into the TrackSet, so it must outlive any drawn mesh that is still to be made.
 */
#include "scenes/track_builder.h"

#include <algorithm>
#include <memory>
#include <set>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/vehicles/brake_zone.h"
#include "platform/vehicles/waypoint_container.h"
#include "scenes/track_geometry.h"
#include "scenes/track_mesh.h"
#include "scenes/track_mesh_store.h"
#include "scenes/track_visuals.h"

namespace game {

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Both piece sizes are multiples of kCoarseStep, so a full coarse piece ends on the same section
// or grid point as the fine one: 80 / 4 = 20 steps of road, 32 / 4 = 8 of terrain.
constexpr int kRoadSegmentsPerPiece = 80;
constexpr int kTerrainCellsPerPiece = 32;
// The coarse pieces take every fourth grid point or road section, and are drawn from where a
// pixel covers about five metres (the mini-map; no race view looks that far).
constexpr int kCoarseStep = 4;
constexpr float kCoarseFromMetres = 3000.0f;

// "Road 3", "P1": names with a number, built by appending (GCC 12 warns falsely on "x" + string).
std::string Numbered(const char* prefix, size_t n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

GameObject& Child(const std::string& name, GameObject& parent) { return GameObject::Create(name, &parent.transform()); }

void Place(GameObject& o, const Vector3& position, float yaw) {
  o.transform().SetPosition(position);
  o.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
}

// A box collider filling a TrackBox (which stands on the object's position).
BoxCollider& AddBox(GameObject& o, const Vector3& size, bool trigger) {
  auto& b = o.AddComponent<BoxCollider>();
  b.size = size;
  // The collider is centred on its middle, so it is raised by half its height: a box 7 high gets
  // its centre at 3.5 and spans 0 to 7 above the object.
  b.center = {0, size.y * 0.5f, 0};
  b.isTrigger = trigger;
  return b;
}

GameObject& TriggerBox(const std::string& name, GameObject& parent, const TrackBox& box, const char* tag = nullptr) {
  GameObject& o = Child(name, parent);
  Place(o, box.position, box.yaw);
  AddBox(o, box.size, true);
  // On this layer ray casts pass through the box, and BuildTrack switches off its contacts with
  // the ground.
  o.layer = kTriggerLayer;
  if (tag) o.SetTag(tag);
  return o;
}

// Puts one shared piece on an object. The collision mesh is set in any case; the drawn one is
// touched only when visuals are wanted, so a physics-only build makes none.
void MeshObject(GameObject& o, SharedTrackPiece& piece, bool visuals) {
  o.layer = kGroundLayer;
  o.AddComponent<engine::MeshCollider>().SetMesh(piece.collide);
  if (!visuals) return;
  if (!piece.draw) {
    piece.draw = DeferredTrackMesh(piece.drawName, piece.make);
    if (piece.makeCoarse)
      piece.draw->SetLowerDetail(DeferredTrackMesh(piece.drawName + " coarse",
                                                   [make = piece.makeCoarse] { return TrackMeshPiece{make(), {}}; }),
                                 kCoarseFromMetres);
  }
  AttachTrackMesh(o, piece.draw);
}

// The course's road pieces in order, each with its store key.
template <typename F>
void ForEachRoadPiece(const TrackCourse& course, const TrackTerrain& terrain, TrackMeshStore& store, F f) {
  // The centre line is closed, so n points also mean n segments. With 200 points the pieces start
  // at 0, 80 and 160, and the last one gets the remaining 40.
  int n = static_cast<int>(course.points.size());
  for (int first = 0, k = 0; first < n; first += kRoadSegmentsPerPiece, ++k) {
    int count = std::min(kRoadSegmentsPerPiece, n - first);
    // The key holds the course name and first segment but nothing of the shape, so one store
    // should serve one set of course data.
    std::string key = "road ";
    key += course.name;
    key += ' ';
    key += std::to_string(first);
    f(k, store.Piece(
             key, [&course, &terrain, first, count] { return BuildRoadPiece(course, terrain, first, count); },
             [&course, &terrain, first, count] { return BuildCoarseRoadPiece(course, terrain, first, count, kCoarseStep); }));
  }
}

// The terrain's pieces, each with its cell ("3,1").
template <typename F>
void ForEachTerrainPiece(const TrackTerrain& t, TrackMeshStore& store, F f) {
  // A grid has one cell fewer than it has points in each direction: 97 columns make 96 cells, so i
  // runs over 0, 32 and 64. Starting a piece at the last column or row would leave it without
  // cells.
  for (int j = 0; j < t.rows - 1; j += kTerrainCellsPerPiece)
    for (int i = 0; i < t.columns - 1; i += kTerrainCellsPerPiece) {
      // Counts in pieces rather than cells: i = 96, j = 32 gives "3,1".
      const std::string cell = std::to_string(i / kTerrainCellsPerPiece) + "," + std::to_string(j / kTerrainCellsPerPiece);
      f(cell, store.Piece(
                  "terrain " + cell, [&t, i, j] { return BuildTerrainPiece(t, i, j, kTerrainCellsPerPiece, kTerrainCellsPerPiece); },
                  [&t, i, j] {
                    return BuildTerrainPiece(t, i, j, kTerrainCellsPerPiece, kTerrainCellsPerPiece, kCoarseStep).draw;
                  }));
    }
}

void BuildRoad(GameObject& parent, const TrackCourse& course, const TrackTerrain& terrain, bool visuals,
               TrackMeshStore& store) {
  ForEachRoadPiece(course, terrain, store, [&](int k, SharedTrackPiece& shared) {
    MeshObject(Child(Numbered("Road ", static_cast<size_t>(k)), parent), shared, visuals);
  });
}

void BuildTerrain(GameObject& parent, const TrackTerrain& t, bool visuals, TrackMeshStore& store) {
  ForEachTerrainPiece(t, store, [&](const std::string& cell, SharedTrackPiece& shared) {
    MeshObject(Child("Terrain " + cell, parent), shared, visuals);
  });
}

// Bushes give way, and the start's fences and crowds are dressing only: a bike run off the road
// there must not be caught between them and the grandstand.
bool Solid(const std::string& kind) { return kind != "bush" && kind != "fence" && kind != "crowd"; }

// Props stand on their position; the solid ones collide with a box of their trunk or walls.
void BuildProp(GameObject& parent, const TrackBox& box, const std::string& theme, bool visuals, bool solid) {
  GameObject& o = Child(box.kind.empty() ? std::string("Prop") : box.kind, parent);
  Place(o, box.position, box.yaw);
  if (solid) {
    // Thin-stemmed kinds collide with a narrower, lower box, so a bike can brush past under the
    // crown: a tree of 5 x 10 x 5 collides as 1 x 6 x 1. The look below still gets the full size.
    Vector3 s = box.size;
    if (box.kind == "tree" || box.kind == "pine" || box.kind == "palm" || box.kind == "lamp" || box.kind == "cactus")
      s = {box.size.x * 0.2f, box.size.y * 0.6f, box.size.z * 0.2f};  // the trunk
    AddBox(o, s, false);
  }
  if (visuals) AttachPropLook(o, box.kind, box.size, theme);
}

// Fills one layout's object. The groups for obstacles and deadly surfaces are made even when
// nothing goes into them, so their names can be found under any track built here.
void BuildTrack(GameObject& track, const TrackLayout& layout, const TrackCourse& course, const TrackTerrain& terrain,
                const TrackBuildOptions& opt, TrackMeshStore& store) {
  // This names two layers and no objects, so repeating it for each track asks for the same thing
  // again.
  engine::Physics::IgnoreLayerCollision(kTriggerLayer, kGroundLayer);
  GameObject& road = Child("Road", track);
  BuildRoad(road, course, terrain, opt.visuals, store);
  GameObject& volumes = Child("RoadVolumes", track);
  for (size_t i = 0; i < course.roadVolumes.size(); ++i)
    TriggerBox(Numbered("roads ", i), volumes, course.roadVolumes[i], kRoadVolumeTag);
  GameObject& positions = Child("PositionPoints", track);
  for (size_t i = 0; i < course.positionCheckpoints.size(); ++i)
    TriggerBox(Numbered("Position ", i + 1), positions, course.positionCheckpoints[i]);
  // An empty list means all tracks. The choice covers obstacles and scenery, but not the deadly
  // surfaces below, which change how the race plays out.
  const bool props = opt.propsOnlyFor.empty() ||
                     std::find(opt.propsOnlyFor.begin(), opt.propsOnlyFor.end(), layout.name) != opt.propsOnlyFor.end();
  GameObject& obstacles = Child("Obstacles", track);
  if (props)
    for (const auto& o : layout.obstacles) BuildProp(obstacles, o, layout.theme, opt.visuals, true);
  GameObject& deadly = Child("Gameover", track);
  for (const auto& w : layout.gameover) {
    GameObject& o = Child(w.kind.empty() ? std::string("gameover") : w.kind, deadly);
    Place(o, w.position, w.yaw);
    // A solid box, not a trigger: bikes touch it as a surface, and the tag tells the race code
    // what was hit. Whatever its kind, it is drawn as water.
    AddBox(o, w.size, false);
    o.SetTag(kDeadlyTag);
    if (opt.visuals) AttachPropLook(o, "water", w.size, layout.theme);
  }
  if (opt.scenery) {
    // With scenery off this group does not exist at all, while a track left out by propsOnlyFor
    // has it empty.
    GameObject& scenery = Child("Scenery", track);
    if (props)
      for (const auto& s : layout.scenery) BuildProp(scenery, s, layout.theme, opt.visuals, Solid(s.kind));
  }
  GameObject& map = Child("MapCam", track);
  // Switched off before the camera goes on, so it does not start out live. Without visuals the
  // object still marks the camera's position.
  map.SetActive(false);
  if (opt.visuals) AttachMapCamera(map, layout.mapCamera);
  else map.transform().SetPosition(layout.mapCamera.position);
}

// Lays the waypoints as trigger boxes under the container, numbered from 0 in the route's driving
// order.
void BuildRoute(GameObject& container, const TrackRoute& route, const CourseGeometry& geo) {
  container.AddComponent<engine::WaypointContainer>();
  for (size_t i = 0; i < route.waypoints.size(); ++i) {
    const TrackPose& w = route.waypoints[i];
    // The road's width is looked up from the course near the waypoint, since a TrackPose carries
    // none. If the lookup gives no positive width, 14 stands in and the box becomes 20 wide.
    float width = geo.ProjectNear(w.position, 20, 60).width;
    if (width <= 0) width = 14;
    // The box reaches 3 past each road edge, so a rival running wide still meets it: a 12 wide
    // road gives 18. It starts 1 below the waypoint and, being 7 high, ends 6 above, which covers
    // dips and slopes.
    TrackBox box{"", w.position - Vector3{0, 1, 0}, w.yaw, {width + 6, 7, 4}};
    TriggerBox(Numbered("Waypoint ", i), container, box, kWaypointTag);
  }
}

// Unlike the waypoints, the zones get no box collider here; size and target speed (km/h) are
// stored in the BrakeZone itself.
void BuildBrakeZones(GameObject& container, const TrackBrakeZoneSet& set) {
  container.AddComponent<engine::BrakeZoneContainer>();
  for (size_t i = 0; i < set.zones.size(); ++i) {
    const TrackBrakeZone& z = set.zones[i];
    GameObject& o = Child(Numbered("Zone ", i), container);
    Place(o, z.box.position, z.box.yaw);
    auto& zone = o.AddComponent<engine::BrakeZone>();
    zone.targetSpeed = z.speed;
    zone.size = z.box.size;
  }
}

void BuildLevel(GameObject& level, const TrackLevel& data, const std::string& theme, bool visuals) {
  GameObject& forFinish = Child("ForFinish", level);
  for (size_t i = 0; i < data.checkpoints.size(); ++i) {
    // The chain opens one checkpoint at a time: only "P1" is open at the start.
    GameObject& p = TriggerBox(Numbered("P", i + 1), forFinish, data.checkpoints[i]);
    if (i > 0) p.SetActive(false);
  }
  GameObject& hurdles = Child("Hurdles", level);
  for (const auto& h : data.hurdles) BuildProp(hurdles, h, theme, visuals, true);
  if (visuals) ToLayer(hurdles, kOffMapLayer);  // a few pixels on the mini-map, a draw each
  GameObject& cam = Child("Camera", level);
  Place(cam, data.camera.position, data.camera.yaw);
  // Replaces the yaw-only rotation that Place has just set, adding 12 degrees of pitch to the same
  // heading.
  cam.transform().SetRotation(Quaternion::Euler(12, data.camera.yaw, 0));
  if (visuals) AttachLevelCamera(cam);
}

}  // namespace

// Returns null for an unknown name. A track left out by onlyTracks is still found, as an object
// without children.
GameObject* TrackSceneObjects::track(const std::string& name) const {
  for (GameObject* t : tracks)
    if (t && t->name() == name) return t;
  return nullptr;
}

// Walks the same pieces as a build but does nothing with them; asking the store for each is what
// creates it. The drawn meshes are not set up here, as that happens in MeshObject.
void PrepareTrackPieces(const TrackSet& set, TrackMeshStore& store) {
  ForEachTerrainPiece(set.world.terrain, store, [](const std::string&, SharedTrackPiece&) {});
  for (const auto& c : set.world.courses) ForEachRoadPiece(c, set.world.terrain, store, [](int, SharedTrackPiece&) {});
}

TrackSceneObjects BuildTrackScene(const TrackSet& set, const TrackBuildOptions& opt) {
  TrackSceneObjects out;
  TrackMeshStore ownStore;
  // ownStore ends with this call, so without opt.meshes no piece is carried over to the next
  // build.
  TrackMeshStore& store = opt.meshes ? *opt.meshes : ownStore;
  const TrackWorld& w = set.world;
  std::map<std::string, CourseGeometry> geometry;
  for (const auto& c : w.courses) geometry.emplace(c.name, CourseGeometry(c));
  auto wanted = [&](const std::string& track) {
    return opt.onlyTracks.empty() ||
           std::find(opt.onlyTracks.begin(), opt.onlyTracks.end(), track) != opt.onlyTracks.end();
  };

  // The world: terrain, and roads no layout owns (they are always there).
  out.world = &GameObject::Create("World");
  GameObject& terrain = Child("Terrain", *out.world);
  BuildTerrain(terrain, w.terrain, opt.visuals, store);
  // Taken from all layouts, including those onlyTracks leaves out. The road of a skipped track is
  // therefore missing from the scene rather than turning up under "World".
  std::set<std::string> owned;
  for (const auto& t : set.tracks) owned.insert(t.course);
  GameObject& roads = Child("Roads", *out.world);
  for (const auto& c : w.courses)
    if (!owned.count(c.name)) BuildRoad(Child(c.name, roads), c, w.terrain, opt.visuals, store);

  // The layouts, in name order track1..track7, switched on by the race per level.
  std::vector<const TrackLayout*> layouts;
  for (const auto& t : set.tracks) layouts.push_back(&t);
  // Shorter names come first, so "track9" sorts before "track10", which plain text order would
  // reverse. Pointers are sorted, leaving the set itself untouched.
  std::sort(layouts.begin(), layouts.end(), [](const TrackLayout* a, const TrackLayout* b) {
    return a->name.size() != b->name.size() ? a->name.size() < b->name.size() : a->name < b->name;
  });
  for (const TrackLayout* t : layouts) {
    GameObject& track = GameObject::Create(t->name);
    track.SetActive(false);
    // A track that is not wanted, or whose course is not found, stays an empty shell but is still
    // added to the list, so the positions of the others do not shift.
    if (const TrackCourse* c = w.FindCourse(t->course); c && wanted(t->name)) BuildTrack(track, *t, *c, w.terrain, opt, store);
    out.tracks.push_back(&track);
  }

  // One list filters both routes and brake zones; their names share it.
  auto routeWanted = [&](const std::string& name) {
    return opt.routesOnlyFor.empty() ||
           std::find(opt.routesOnlyFor.begin(), opt.routesOnlyFor.end(), name) != opt.routesOnlyFor.end();
  };
  for (const auto& r : w.routes) {
    GameObject& container = GameObject::Create(r.name);
    container.SetActive(false);
    // at() throws when the route names an unknown course, so the references must have been checked
    // before the build. An unwanted route still gets its component and its map entry, so code
    // looking it up finds a container with no waypoints.
    if (routeWanted(r.name)) BuildRoute(container, r, geometry.at(r.course));
    else container.AddComponent<engine::WaypointContainer>();
    // If two routes had the same name, the later would take the entry and the earlier would stay
    // in the scene unlisted.
    out.routes[r.name] = &container;
  }
  for (const auto& b : w.brakeZones) {
    GameObject& container = GameObject::Create(b.name);
    container.SetActive(false);
    if (routeWanted(b.name)) BuildBrakeZones(container, b);
    else container.AddComponent<engine::BrakeZoneContainer>();
    out.brakeZones[b.name] = &container;
  }

  // The start points stay active, unlike the containers above, and keep the order of the data, so
  // entry i is grid place i.
  GameObject& starts = GameObject::Create("StartPoints");
  for (size_t i = 0; i < w.playerStarts.size(); ++i) {
    GameObject& p = Child(Numbered("PlayerPos ", i), starts);
    Place(p, w.playerStarts[i].position, w.playerStarts[i].yaw);
    out.playerStarts.push_back(&p);
  }
  for (size_t i = 0; i < w.aiStarts.size(); ++i) {
    GameObject& p = Child(Numbered("AIPOS ", i), starts);
    Place(p, w.aiStarts[i].position, w.aiStarts[i].yaw);
    out.aiStarts.push_back(&p);
  }

  GameObject& levels = GameObject::Create("Levels");
  std::vector<const TrackLevel*> sorted;
  for (const auto& l : set.levels) sorted.push_back(&l);
  // Ordered by level number so that, with levels 0 to 14 all present, an index into levels or
  // finishes equals the level. The two lists are filled together and must stay the same length.
  std::sort(sorted.begin(), sorted.end(), [](const TrackLevel* a, const TrackLevel* b) { return a->level < b->level; });
  for (const TrackLevel* l : sorted) {
    GameObject& level = Child(Numbered("Level ", l->level), levels);
    level.SetActive(false);
    const TrackLayout* layout = set.FindTrack(l->track);
    // A level whose track is not found is still built, with an empty theme for its hurdles.
    BuildLevel(level, *l, layout ? layout->theme : "", opt.visuals);
    out.levels.push_back(&level);
    out.finishes.push_back(l->finish);
  }
  return out;
}

}  // namespace game

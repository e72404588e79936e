// The generated models the scenes show: every file they name loads with the nodes the game
// looks up, the race and garage build their bikes and riders from them, and the wheels spin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/model_asset.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "scenes/build_list.h"
#include "scenes/garage_scene.h"
#include "scenes/race_scene.h"
#include "scenes/race_scene_models.h"
#include "scenes/race_warmup.h"
#include "scenes/track_dressing.h"
#include "scenes/track_assets.h"
#include "scenes/track_mesh_store.h"
#include "scenes/track_visuals.h"
#include "scenes/wheel_spin.h"

namespace game {
namespace {

using engine::GameObject;

// The share of `mesh`'s area in triangles wound against the normals of their corners: a
// solid's back faces are left out, so these are holes where their lit side faces the camera.
// (A decimated stand-in may turn a stray triangle round; slivers show nothing either way.)
float AreaWoundAgainstItsNormals(const engine::Mesh& mesh) {
  double wrong = 0, total = 0;
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    size_t a = static_cast<size_t>(mesh.triangles[t]), b = static_cast<size_t>(mesh.triangles[t + 1]),
           c = static_cast<size_t>(mesh.triangles[t + 2]);
    engine::Vector3 face = engine::Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    total += face.magnitude();
    if (engine::Vector3::Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0) wrong += face.magnitude();
  }
  return total > 0 ? static_cast<float>(wrong / total) : 0.0f;
}

// Every model's parts are solids, wound outward as their normals point.
TEST(SceneModels, EveryModelIsSolidAndWoundAsItsNormalsPoint) {
  std::vector<std::string> files{RiderModelFile(), kPropsModel, kFarPropsModel};
  for (int i = 0; i < kBikeModelCount; ++i) files.emplace_back(BikeModelFile(i));
  for (size_t i = 0, n = files.size(); i < n; ++i)
    if (files[i] != kPropsModel && files[i] != kFarPropsModel) {
      files.push_back(files[i].substr(0, files[i].size() - 4) + "_far.glb");
      files.push_back(ModelCopyFile(files[i], ModelCopy::Light));
    }
  for (const std::string& file : files) {
    std::string error;
    auto model = engine::SharedModel(file, &error);
    ASSERT_TRUE(model) << error;
    for (const engine::ModelMesh& m : model->meshes) {
      SCOPED_TRACE(file + ": " + m.mesh->name);
      EXPECT_TRUE(m.mesh->solid);
      EXPECT_LT(AreaWoundAgainstItsNormals(*m.mesh), 0.01f);
    }
  }
}

TEST(SceneModels, EveryModelFileLoadsWithItsNamedNodes) {
  std::vector<std::pair<std::string, const std::vector<std::string>*>> files;
  for (int i = 0; i < kBikeModelCount; ++i) files.emplace_back(BikeModelFile(i), &BikeModelNodes());
  files.emplace_back(RiderModelFile(), &RiderModelNodes());
  for (const auto& [file, nodes] : files) {
    std::string error;
    auto model = engine::SharedModel(file, &error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->MissingNodes(*nodes), "") << file;
    // Modest enough for seven bikes on a software renderer.
    EXPECT_LT(model->vertexCount(), 20000) << file;
  }
}

// Rivals far away are drawn as coarser copies: each bike and the rider have one with every
// drawn node of the full model, at a fraction of the triangles.
TEST(SceneModels, EachBikeAndTheRiderHaveAFarStandInWithTheSameDrawnNodes) {
  std::vector<std::string> files{RiderModelFile()};
  for (int i = 0; i < kBikeModelCount; ++i) files.emplace_back(BikeModelFile(i));
  auto triangles = [](const engine::ModelAsset& m) {
    int n = 0;
    for (const engine::ModelMesh& mesh : m.meshes) n += mesh.mesh->triangleCount();
    return n;
  };
  // The light copy the lowest level races with keeps every drawn node too, at about half.
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::string error;
    auto model = engine::SharedModel(file, &error);
    auto light = engine::SharedModel(ModelCopyFile(file, ModelCopy::Light), &error);
    ASSERT_TRUE(model && light) << error;
    for (const engine::ModelNode& node : model->nodes) {
      if (node.mesh < 0) continue;
      const engine::ModelNode* same = light->FindNode(node.name);
      EXPECT_TRUE(same && same->mesh >= 0) << node.name;
    }
    EXPECT_LT(triangles(*light) * 10, triangles(*model) * 6);
    EXPECT_GT(triangles(*light) * 10, triangles(*model) * 4);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::string error;
    auto model = engine::SharedModel(file, &error);
    auto far = engine::SharedModel(file.substr(0, file.size() - 4) + "_far.glb", &error);
    ASSERT_TRUE(model && far) << error;
    for (const engine::ModelNode& node : model->nodes) {
      if (node.mesh < 0) continue;
      const engine::ModelNode* coarse = far->FindNode(node.name);
      ASSERT_NE(coarse, nullptr) << node.name;
      EXPECT_GE(coarse->mesh, 0) << node.name;
      EXPECT_EQ(coarse->parent >= 0 ? far->nodes[static_cast<size_t>(coarse->parent)].name : "",
                node.parent >= 0 ? model->nodes[static_cast<size_t>(node.parent)].name : "")
          << node.name << " hangs from the same node";
    }
    EXPECT_LT(triangles(*far) * 10, triangles(*model) * 4) << "well under half the triangles";
  }
}

// The heavy props' stand-ins: each is a node of the props model, fills the same box, wears
// the same materials (the theme recolours them) and has fewer triangles (the crowd keeps
// every spectator's legs, shirt and head).
TEST(SceneModels, EachFarPropIsACoarserCopyOfItsProp) {
  std::string error;
  auto props = engine::SharedModel(kPropsModel, &error);
  auto far = engine::SharedModel(kFarPropsModel, &error);
  ASSERT_TRUE(props && far) << error;
  std::vector<std::string> kinds;
  for (int root : far->roots) kinds.push_back(far->nodes[static_cast<size_t>(root)].name);
  EXPECT_EQ(kinds, (std::vector<std::string>{"crowd", "grandstand", "tyres"}));
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    const engine::ModelNode* full = props->FindNode(kind);
    const engine::ModelNode* coarse = far->FindNode(kind);
    ASSERT_TRUE(full && coarse && full->mesh >= 0 && coarse->mesh >= 0);
    const engine::ModelMesh& a = props->meshes[static_cast<size_t>(full->mesh)];
    const engine::ModelMesh& b = far->meshes[static_cast<size_t>(coarse->mesh)];
    EXPECT_LT(b.mesh->triangleCount() * 4, a.mesh->triangleCount() * 3);
    // Within the full prop's box and filling it but for thin things (the crowd's raised arms).
    engine::Vector3 in = b.mesh->bounds().min() - a.mesh->bounds().min();
    engine::Vector3 out = a.mesh->bounds().max() - b.mesh->bounds().max();
    for (float gap : {in.x, in.y, in.z, out.x, out.y, out.z}) {
      EXPECT_GE(gap, -0.02f) << "inside the prop's box (a coarser ring pokes out a little)";
      EXPECT_LT(gap, 0.1f) << "fills the prop's box";
    }
    for (const engine::ModelMaterialRange& r : b.ranges)
      EXPECT_TRUE(std::any_of(a.ranges.begin(), a.ranges.end(),
                              [&](const engine::ModelMaterialRange& q) { return q.material == r.material; }))
          << r.material;
  }
}

TEST(SceneModels, ThePropsModelDrawsEveryKindTheTracksPlace) {
  std::string error;
  auto props = engine::SharedModel(kPropsModel, &error);
  ASSERT_TRUE(props) << error;
  EXPECT_EQ(props->MissingNodes(PropsModelNodes()), "");
  auto set = TrackAssets();
  ASSERT_TRUE(set) << TrackAssetsError();
  std::vector<std::string> kinds;
  auto note = [&](const std::vector<TrackBox>& boxes) {
    for (const TrackBox& b : boxes)
      if (std::string node = PropModelNode(b.kind); !node.empty()) kinds.push_back(node);
  };
  for (const TrackLayout& t : set->tracks) {
    note(t.obstacles);
    note(t.scenery);
    // Every start has its fences along the road and spectators behind them.
    const TrackCourse* course = set->world.FindCourse(t.course);
    ASSERT_NE(course, nullptr) << t.name;
    ASSERT_FALSE(course->points.empty()) << t.name;
    for (const char* start : {"fence", "crowd"}) {
      int near = 0;
      for (const TrackBox& b : t.scenery)
        near += b.kind == start && engine::Vector3::Distance(b.position, course->points.front().position) < 150.0f;
      EXPECT_GE(near, 4) << t.name << ": " << start;
    }
  }
  for (const TrackLevel& l : set->levels) note(l.hurdles);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(props->MissingNodes(kinds), "");
  // The police car's lights and siren sit under it, where its timed toggles look for them.
  const engine::ModelNode* car = props->FindNode("police_car");
  ASSERT_NE(car, nullptr);
  auto under = [&](const char* name) {
    for (int i = props->NodeIndex(name); i >= 0; i = props->nodes[static_cast<size_t>(i)].parent)
      if (&props->nodes[static_cast<size_t>(i)] == car) return true;
    return false;
  };
  for (const char* part : {"RedLight", "BlueLight", "Siren2"}) EXPECT_TRUE(under(part)) << part;
}

class ModelScenes : public ::testing::Test {
 protected:
  ModelScenes() : prefs_(engine::PrefsStore::InMemory()) {
    engine::PlayerPrefs::SetStore(prefs_.get());
    GameManager::ResetForNewRun();
    world.SetBuildList(BuildList());
  }
  ~ModelScenes() override {
    engine::PlayerPrefs::SetStore(nullptr);
    GameManager::ResetForNewRun();
  }
  GameObject* At(const std::string& path) { return world.FindPath(path, true); }

  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
};

TEST_F(ModelScenes, RaceBikesAndRidersCarryTheModelsNodes) {
  engine::PlayerPrefs::SetInt("thatbike", 1);
  world.BuildScene("4_Gamplay", BuildRaceScene);
  for (std::string bike : {"Bike1", "Bike2", "Bike3", "Bike4", "Rival1", "Rival2", "Rival3"}) {
    SCOPED_TRACE(bike);
    for (const char* part : {"/Model/Frame", "/Model/Handlebar/FrontWheel", "/Icon", "/ContactShadow",
                             "/Main/Player/Head", "/Main/Player/LeftHand", "/Main/Player/RightFoot"})
      EXPECT_NE(At(bike + part), nullptr) << part;
    GameObject* rear = At(bike + "/Model/RearWheel");
    ASSERT_NE(rear, nullptr);
    ASSERT_NE(rear->GetComponent<WheelSpin>(), nullptr);
    EXPECT_NEAR(rear->GetComponent<WheelSpin>()->radius, 0.33f, 0.04f);
    // The kick triggers on the boots are sized in the boot's own units.
    GameObject* foot = At(bike + "/Main/Player/LeftFoot");
    ASSERT_NE(foot, nullptr);
    EXPECT_NEAR(foot->transform().localScale().z, 0.22f, 1e-4f);
  }
  // A rival on the same model as the player's bike wears its own paint.
  auto paintOf = [&](const std::string& bike) {
    auto* filter = At(bike + "/Model/Frame")->GetComponent<engine::MeshFilter>();
    return filter->sharedMesh;
  };
  EXPECT_NE(paintOf("Bike1"), paintOf("Rival1"));
}

TEST_F(ModelScenes, RaceBikesAndRidersHaveFarStandInsInTheirOwnPaint) {
  engine::PlayerPrefs::SetInt("thatbike", 1);  // Rival1 rides the player's model
  world.BuildScene("4_Gamplay", BuildRaceScene);
  auto standIn = [&](const std::string& part) -> std::shared_ptr<engine::Mesh> {
    GameObject* o = At(part);
    if (!o) return nullptr;
    const auto& details = o->GetComponent<engine::MeshFilter>()->sharedMesh->lowerDetails();
    return details.empty() ? nullptr : details.front().mesh;
  };
  for (std::string bike : {"Bike1", "Rival1", "Rival2", "Rival3"})
    for (const char* part : {"/Model/Frame", "/Model/RearWheel", "/Model/Handlebar/FrontWheel", "/Main/Player/Body",
                             "/Main/Player/Head", "/Main/Player/LeftHand"}) {
      auto coarse = standIn(bike + part);
      ASSERT_NE(coarse, nullptr) << bike << part;
      EXPECT_LT(coarse->triangleCount(), At(bike + part)->GetComponent<engine::MeshFilter>()->sharedMesh->triangleCount())
          << bike << part;
    }
  // The stand-ins wear the livery of the bike they stand in for.
  EXPECT_NE(standIn("Bike1/Model/Frame"), standIn("Rival1/Model/Frame"));
}

// At the lowest quality level the race's bikes and riders are built from the light copies
// (with the same far stand-ins); at the others, and in the garage, from the full models.
TEST_F(ModelScenes, TheLowestQualityLevelRacesTheLightCopiesOfTheModels) {
  struct KeepLevel {
    int level = engine::QualitySettings::GetQualityLevel();
    ~KeepLevel() { engine::QualitySettings::SetQualityLevel(level); }
  } keep;
  auto trianglesOf = [](const std::string& file, const char* node) {
    auto model = engine::SharedModel(file);
    const engine::ModelNode* n = model ? model->FindNode(node) : nullptr;
    return n && n->mesh >= 0 ? model->meshes[static_cast<size_t>(n->mesh)].mesh->triangleCount() : -1;
  };
  for (auto [level, copy] : {std::pair{0, ModelCopy::Light}, std::pair{2, ModelCopy::Full}}) {
    SCOPED_TRACE(level);
    engine::QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(RaceModelCopy(), copy);
    engine::PlayerPrefs::SetInt("thatbike", 1);  // the sport bike, as Rival1's
    world.BuildScene("4_Gamplay", BuildRaceScene);
    for (std::string bike : {"Bike1", "Rival1"})
      for (auto [part, node, file] : {std::tuple{"/Model/Frame", "Frame", BikeModelFile(0)},
                                      std::tuple{"/Main/Player/Head", "Head", RiderModelFile()}}) {
        SCOPED_TRACE(bike + part);
        GameObject* o = At(bike + part);
        ASSERT_NE(o, nullptr);
        auto mesh = o->GetComponent<engine::MeshFilter>()->sharedMesh;
        EXPECT_EQ(mesh->triangleCount(), trianglesOf(ModelCopyFile(file, copy), node));
        ASSERT_FALSE(mesh->lowerDetails().empty());
        std::string far = std::string(file).substr(0, std::string(file).size() - 4) + "_far.glb";
        EXPECT_EQ(mesh->lowerDetails().front().mesh->triangleCount(), trianglesOf(far, node));
      }
  }
  GameObject& shown = GameObject::Create("Shown");
  BuildBikeModel(shown, 0, engine::Color::white());
  EXPECT_EQ(shown.transform().Find("Model/Frame")->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh->triangleCount(),
            trianglesOf(BikeModelFile(0), "Frame"));
}

TEST_F(ModelScenes, TheRacedTrackIsDressedInFewDrawsWithAGantryAtItsStart) {
  GameManager::currentLevel = 9;  // track 4, finishing away from its start
  world.BuildScene("4_Gamplay", BuildRaceScene);
  GameObject* dressing = At("track4/Dressing");
  ASSERT_NE(dressing, nullptr);
  size_t merged = dressing->transform().children().size();
  EXPECT_GT(merged, 0u);
  EXPECT_LT(merged, 60u);  // hundreds of props
  EXPECT_NE(At("track4/StartFinishGantry"), nullptr);
  EXPECT_NE(At("track4/FinishGantry"), nullptr);
  // The props keep their colliders; only their own drawing moved into the merged meshes.
  GameObject* scenery = At("track4/Scenery");
  ASSERT_NE(scenery, nullptr);
  for (auto* r : scenery->GetComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
  // So do the start's signs and cones; the gantry stays in the race view but off the mini-map.
  GameObject* start = At(std::string("track4/") + kStartPropsGroup);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
  for (auto* r : start->GetComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
  for (const char* offMap : {"track4/StartFinishGantry", "Levels/Level 9/Hurdles"}) {
    ASSERT_NE(At(offMap), nullptr) << offMap;
    for (auto* r : At(offMap)->GetComponentsInChildren<engine::MeshRenderer>(true))
      EXPECT_EQ(r->gameObject().layer, kOffMapLayer) << offMap;
  }
  GameObject* map = At("track4/MapCam");
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->GetComponent<engine::Camera>()->DrawsLayer(kOffMapLayer));
  // The tracks not raced keep their checkpoints but build none of their props.
  for (const char* group : {"track1/Scenery", "track1/Obstacles"}) {
    ASSERT_NE(At(group), nullptr) << group;
    EXPECT_EQ(At(group)->transform().childCount(), 0) << group;
  }
  EXPECT_GT(At("track1/PositionPoints")->transform().childCount(), 0);
  EXPECT_GT(At("track4/Obstacles")->transform().childCount(), 0);
  // Of the rivals' routes and brake zones, only the level's own are filled.
  for (auto [container, used] : {std::pair{"waypointsContainer4", true}, std::pair{"waypointsContainer3", true},
                                 std::pair{"B4", true}, std::pair{"waypointsContainer", false}, std::pair{"B1", false}}) {
    ASSERT_NE(At(container), nullptr) << container;
    EXPECT_EQ(At(container)->transform().childCount() > 0, used) << container;
  }
}

// The start-up splash makes what every race shares, a step a frame: by the time it has, the
// first race builds no track piece of its own.
// Each merged mesh keeps its props in small clusters, so the drawer can leave out those behind
// the camera: the clusters follow one another over the whole triangle list.
TEST_F(ModelScenes, TheMergedDressingIsClusteredOverItsWholeTriangleList) {
  GameManager::currentLevel = 5;  // the forest, the most dressing
  world.BuildScene("4_Gamplay", BuildRaceScene);
  GameObject* dressing = At("track6/Dressing");
  ASSERT_NE(dressing, nullptr);
  size_t clustered = 0, coarse = 0, solid = 0;
  for (engine::Transform* child : dressing->transform().children()) {
    auto mesh = child->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
    mesh->Realize();
    SCOPED_TRACE(child->gameObject().name());
    ASSERT_FALSE(mesh->clusters.empty());
    EXPECT_EQ(mesh->Validate(), "");
    // Props merged as solids stay wound outward, the mirrored ones too.
    if (mesh->solid) {
      EXPECT_LT(AreaWoundAgainstItsNormals(*mesh), 0.01f);
      ++solid;
    }
    int next = 0;
    for (const engine::Mesh::Cluster& c : mesh->clusters) {
      EXPECT_EQ(c.firstIndex, next);
      EXPECT_GT(c.indexCount, 0);
      next = c.firstIndex + c.indexCount;
      EXPECT_LE(std::max(c.bounds.extents.x, c.bounds.extents.z), kDressingClusterMetres)
          << "a cluster spans its square and the props' overhang, not the cell";
    }
    // The coarse stretches of the clusters with stand-ins follow, one after the other.
    for (const engine::Mesh::Cluster& c : mesh->clusters) {
      if (c.coarseIndexCount == 0) continue;
      EXPECT_EQ(c.coarseFirstIndex, next);
      EXPECT_LT(c.coarseIndexCount, c.indexCount);
      EXPECT_EQ(c.coarseFrom, kFarPropsFrom);
      next = c.coarseFirstIndex + c.coarseIndexCount;
      ++coarse;
    }
    EXPECT_EQ(next, static_cast<int>(mesh->triangles.size()));
    if (mesh->clusters.size() > 1) ++clustered;
  }
  EXPECT_GT(clustered, 0u);
  EXPECT_GT(coarse, 0u) << "the start's crowds and grandstand have stand-ins";
  EXPECT_GT(solid, 0u) << "the props are solids";
}

TEST_F(ModelScenes, TheSplashWarmsUpWhatTheFirstRaceWouldMake) {
  world.LoadScene("Startup");
  world.Frame();
  GameObject* warmup = At("RaceWarmup");
  ASSERT_NE(warmup, nullptr);
  auto* steps = warmup->GetComponent<RaceWarmup>();
  ASSERT_NE(steps, nullptr);
  for (int f = 0; f < 5 && !steps->done(); ++f) world.Frame();
  ASSERT_TRUE(steps->done());
  const size_t pieces = TrackAssetMeshes().size();
  EXPECT_GT(pieces, 100u);
  world.BuildScene("4_Gamplay", BuildRaceScene);
  ASSERT_NE(At("track1/Road"), nullptr);
  EXPECT_EQ(TrackAssetMeshes().size(), pieces);
}

TEST_F(ModelScenes, GarageShowsEachBikeModelWithItsNitro) {
  world.BuildScene("Garage", BuildGarageScene);
  for (int i = 1; i <= 4; ++i) {
    std::string bike = "bike" + std::to_string(i);
    EXPECT_NE(At(bike + "/Model/Handlebar/FrontWheel"), nullptr) << bike;
    EXPECT_NE(At(bike + "/Nitro"), nullptr) << bike;
  }
}

TEST(WheelSpinTest, TurnsByTheDistanceRolledAndNotOnAJump) {
  engine::World world;
  GameObject& bike = GameObject::Create("Bike");
  GameObject& wheel = GameObject::Create("Wheel", &bike.transform());
  auto& spin = wheel.AddComponent<WheelSpin>();
  spin.radius = 0.5f;
  world.Frame();
  bike.transform().SetPosition({0, 0, 0.5f});  // half a metre: one radian
  world.Frame();
  float pitch = wheel.transform().localEulerAngles().x;
  EXPECT_NEAR(pitch, engine::kRad2Deg, 0.05f);
  bike.transform().SetPosition({0, 0, 100});  // put back on the road elsewhere
  world.Frame();
  EXPECT_NEAR(wheel.transform().localEulerAngles().x, pitch, 1e-3f);
}

}  // namespace
}  // namespace game

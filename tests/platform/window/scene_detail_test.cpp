// Coarser stand-ins of meshes, drawn where the view shows them small (far away, zoomed out or
// on a coarse map), merged meshes drawn only where in view, and the shadow pass drawing only
// the casters that can shade its area.
#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace engine::testing {
namespace {

class SceneDetailTest : public OffscreenTest {};

// A round mesh of many triangles whose stand-in is a box (12 triangles) from `from` metres.
std::shared_ptr<Mesh> BallWithBoxFrom(float from) {
  auto ball = Mesh::Sphere(0.5f, 24, 16);
  ball->SetLowerDetail(Mesh::Box({1, 1, 1}), from);
  return ball;
}

TEST_F(SceneDetailTest, AStandInIsDrawnFromItsDistanceAsTheViewSeesIt) {
  // The reference view is 60 degrees and 720 pixels high: a 200-pixel view sees things 3.6
  // times as coarse, a 15-degree one 4.4 times as fine. The ball is 4 m across, so its
  // nearest point is 3.5 m nearer than its centre.
  struct Case {
    const char* what;
    float distance;
    float fieldOfView;
    float orthographicSize;  // > 0: an orthographic view from above
    int height;
    bool standIn;
  };
  const Case cases[] = {
      {"near", 20, 60, 0, 200, false},
      {"far", 40, 60, 0, 200, true},
      {"far through a long lens", 40, 15, 0, 200, false},
      {"far in a sharper view", 40, 60, 0, 720, false},
      {"a close map", 0, 0, 5, 200, false},
      {"a map of a large area", 0, 0, 50, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<Mesh> ball = BallWithBoxFrom(100);
    world_->BuildScene("fixture", [&](Scene&) {
      GameObject& eye = GameObject::Create("Camera");
      eye.SetTag("MainCamera");
      Camera& cam = eye.AddComponent<Camera>();
      cam.clearFlags = CameraClearFlags::SolidColor;
      if (c.orthographicSize > 0) {
        cam.orthographic = true;
        cam.orthographicSize = c.orthographicSize;
        eye.transform().SetPosition({0, 50, 0});
        eye.transform().LookAt({0, 0, 0});
      } else {
        cam.fieldOfView = c.fieldOfView;
        eye.transform().SetPosition({0, 0, -c.distance});
        eye.transform().LookAt({0, 0, 0});
      }
      GameObject& o = GameObject::Create("Ball");
      o.transform().SetLocalScale({4, 4, 4});
      AddMeshRenderer(o, ball, Material::Create("Unlit/Color", Color::red()));
    });
    world_->Frame();
    RgbaImage image = Capture(c.height * 8 / 5, c.height);
    const SceneDrawStats& s = renderer_->stats().scene;
    ASSERT_EQ(s.meshes, 1);
    EXPECT_EQ(s.lowerDetail, c.standIn ? 1 : 0);
    EXPECT_EQ(s.triangles, c.standIn ? 12 : ball->triangleCount());
    EXPECT_TRUE(IsColour(image, c.height * 4 / 5, c.height / 2, {255, 0, 0})) << "drawn in the mesh's place";
  }
}

TEST_F(SceneDetailTest, ALongMeshReachingUpToTheCameraKeepsItsDetail) {
  // A 400 m strip of road from under the camera away from it: its middle is far, its near end
  // is not.
  auto strip = Mesh::Plane(8, 400, 1, 100);
  strip->SetLowerDetail(Mesh::Box({8, 0.1f, 400}), 100);
  world_->BuildScene("fixture", [&](Scene&) {
    GameObject& eye = GameObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 2, 0});
    eye.transform().LookAt({0, 0, 20});
    eye.AddComponent<Camera>();
    GameObject& road = GameObject::Create("Road");
    road.transform().SetPosition({0, 0, 200});
    AddMeshRenderer(road, strip, Material::Create("Standard", Color::white()));
  });
  world_->Frame();
  Capture();
  EXPECT_EQ(renderer_->stats().scene.lowerDetail, 0);
  EXPECT_EQ(renderer_->stats().scene.triangles, strip->triangleCount());
}

TEST_F(SceneDetailTest, OfAMeshMergedOverALargeAreaOnlyTheClustersInViewAndReachAreDrawn) {
  // Three boxes merged into one mesh, each its own cluster: ahead, behind the camera, and
  // ahead beyond the layer's reach.
  auto merged = std::make_shared<Mesh>();
  for (float z : {20.0f, -20.0f, 200.0f}) {
    auto box = Mesh::Box({2, 2, 2});
    int base = merged->vertexCount(), first = static_cast<int>(merged->triangles.size());
    for (const Vector3& v : box->vertices) merged->vertices.push_back(v + Vector3{0, 0, z});
    for (int t : box->triangles) merged->triangles.push_back(base + t);
    merged->clusters.push_back({first, static_cast<int>(box->triangles.size()), Bounds({0, 0, z}, {2, 2, 2})});
  }
  merged->MarkModified();
  struct Case {
    const char* what;
    float reach;  // the layer's cull distance (0: none)
    int triangles;
  };
  for (const Case& c : {Case{"the one ahead and the far one", 0, 24}, Case{"only the one ahead", 100, 12}}) {
    SCOPED_TRACE(c.what);
    world_->BuildScene("fixture", [&](Scene&) {
      GameObject& eye = GameObject::Create("Camera");
      eye.SetTag("MainCamera");
      eye.transform().LookAt({0, 0, 1});
      eye.AddComponent<Camera>().farClipPlane = 1000;
      GameObject& o = GameObject::Create("Dressing");
      o.layer = 9;
      AddMeshRenderer(o, merged, Material::Create("Unlit/Color", Color::red()));
    });
    RenderSettings::SetLayerCullDistance(9, c.reach);
    QualitySettings::SetQualityLevel(3);  // lodBias 1: the layer's distance as it is
    world_->Frame();
    Capture();
    RenderSettings::SetLayerCullDistance(9, 0);
    EXPECT_EQ(renderer_->stats().scene.meshes, 1);
    EXPECT_EQ(renderer_->stats().scene.triangles, c.triangles);
  }
}

TEST_F(SceneDetailTest, AClusterIsDrawnByItsCoarseStretchFromItsDistanceAsTheViewSeesIt) {
  // Two boxes (12 triangles each) merged into one mesh, 20 m and 200 m ahead, each cluster
  // with a coarse stretch of 2 triangles from 100 m on.
  auto merged = std::make_shared<Mesh>();
  std::vector<Mesh::Cluster> clusters;
  for (float z : {20.0f, 200.0f}) {
    auto box = Mesh::Box({2, 2, 2});
    int base = merged->vertexCount(), first = static_cast<int>(merged->triangles.size());
    for (const Vector3& v : box->vertices) merged->vertices.push_back(v + Vector3{0, 0, z});
    for (int t : box->triangles) merged->triangles.push_back(base + t);
    clusters.push_back({first, static_cast<int>(box->triangles.size()), Bounds({0, 0, z}, {2, 2, 2})});
  }
  for (Mesh::Cluster& c : clusters) {
    c.coarseFirstIndex = static_cast<int>(merged->triangles.size());
    c.coarseIndexCount = 6;
    c.coarseFrom = 100;
    merged->triangles.insert(merged->triangles.end(), merged->triangles.begin() + c.firstIndex,
                             merged->triangles.begin() + c.firstIndex + 6);
  }
  merged->clusters = clusters;
  merged->MarkModified();
  ASSERT_EQ(merged->Validate(), "");
  struct Case {
    const char* what;
    float fieldOfView;
    int triangles, coarse;
  };
  for (const Case& c : {Case{"the far one coarse", 60, 14, 1}, Case{"both whole through a long lens", 5, 24, 0}}) {
    SCOPED_TRACE(c.what);
    world_->BuildScene("fixture", [&](Scene&) {
      GameObject& eye = GameObject::Create("Camera");
      eye.SetTag("MainCamera");
      eye.transform().LookAt({0, 0, 1});
      Camera& cam = eye.AddComponent<Camera>();
      cam.farClipPlane = 1000;
      cam.fieldOfView = c.fieldOfView;
      AddMeshRenderer(GameObject::Create("Dressing"), merged, Material::Create("Unlit/Color", Color::red()));
    });
    world_->Frame();
    Capture();  // 200 pixels high: the view sees 3.6 times as coarse as the reference
    EXPECT_EQ(renderer_->stats().scene.meshes, 1) << "one draw for both stretches";
    EXPECT_EQ(renderer_->stats().scene.triangles, c.triangles);
    EXPECT_EQ(renderer_->stats().scene.coarseClusters, c.coarse);
  }
}

TEST_F(SceneDetailTest, TheShadowPassDrawsOnlyCastersThatCanShadeItsAreaAsTheirStandIns) {
  std::shared_ptr<Mesh> ball = BallWithBoxFrom(1);  // a shadow map's texel is centimetres
  world_->BuildScene("fixture", [&](Scene&) {
    GameObject& eye = GameObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 8, -8});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>();
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    AddMeshRenderer(floor, Mesh::Box({30, 1, 30}), Material::Create("Standard", Color::white())).shadowCastingMode =
        ShadowCastingMode::Off;
    // Drawn: beside the road, and 60 m up in the sun's path (a tall thing's top). Left out:
    // 400 m up the sun's path, 60 m under the ground (past the area, away from the sun), and
    // far to the side.
    for (Vector3 at : {Vector3{0, 2, 2}, Vector3{0, 60, 2}, Vector3{0, 400, 2}, Vector3{0, -60, 2}, Vector3{300, 2, 2}}) {
      GameObject& o = GameObject::Create("Caster");
      o.transform().SetPosition(at);
      o.transform().SetLocalScale({2, 2, 2});
      AddMeshRenderer(o, ball, Material::Create("Standard", Color::white()));
    }
  });
  renderer_->scene().SetSun({0, -1, 0}, Color::white());
  QualitySettings::SetQualityLevel(2);  // hard shadows over the first 20 m
  world_->Frame();
  Capture();
  ASSERT_TRUE(renderer_->stats().scene.shadowPass);
  EXPECT_EQ(renderer_->stats().scene.shadowTriangles, 24) << "only the two casters that can shade the area, as boxes";
}

}  // namespace
}  // namespace engine::testing

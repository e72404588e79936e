// The 3D view: cameras and their viewports, lit meshes, sky, shadows by quality level,
// particles and 3D texts, drawn from fixture scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "offscreen_fixture.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_mesh.h"
#include "platform/window/noise_texture.h"

namespace engine::testing {
namespace {

// The tests build a small scene, advance the world, capture an offscreen image, then check its
// pixels and the renderer's counters. MakeCamera and MakeBox furnish the scenes, and ScreenOf
// turns a world point into the pixel to sample. The counters describe the latest Capture, so each
// is read before the next one. Sun, quality level and camera settings may change between captures
// without another Frame. The background is strongly blue, so a pixel whose blue far exceeds its
// red is told apart from white, red or yellow objects. The two NoiseTexture tests need no scene
// and check byte arrays alone.
constexpr Rgb kBackground{20, 40, 200};

// Makes a camera that clears to kBackground. Pass main as false for a second camera, so that only
// one object carries the MainCamera tag.
Camera& MakeCamera(const std::string& name, const Vector3& at, const Vector3& lookAt, bool main = true) {
  GameObject& o = GameObject::Create(name);
  if (main) o.SetTag("MainCamera");
  o.transform().SetPosition(at);
  // LookAt works from the current position, so the position has to be set first.
  o.transform().LookAt(lookAt);
  Camera& c = o.AddComponent<Camera>();
  c.clearFlags = CameraClearFlags::SolidColor;
  // Camera colours run from 0 to 1 while captured pixels are bytes: blue 200 becomes about 0.784
  // here and is expected back as 200.
  c.backgroundColor = {kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1};
  return c;
}

// The size is the full edge length about the centre: a floor 1 high placed at y -0.5 has its top
// at y 0. The returned renderer lets a caller go on to set the layer, the parent or the active
// state.
MeshRenderer& MakeBox(const std::string& name, const Vector3& at, const Vector3& size, const Color& colour,
                      const std::string& shader = "Standard") {
  GameObject& o = GameObject::Create(name);
  o.transform().SetPosition(at);
  return AddMeshRenderer(o, Mesh::Box(size), Material::Create(shader, colour));
}

// Where a world point lands in a capture of the given size (pixels from the bottom-left).
Vector2 ScreenOf(const Camera& c, const Vector3& p, int w, int h) {
  // Viewport coordinates are fractions of the view, so 0.5 across a 320 wide capture is x 160. The
  // width and height must be those of the Capture being sampled, or the wrong pixel is read.
  Vector3 v = c.WorldToViewportPoint(p);
  return {v.x * static_cast<float>(w), v.y * static_cast<float>(h)};
}

class SceneDrawingTest : public OffscreenTest {};

TEST_F(SceneDrawingTest, UnlitBoxShowsInItsColourWhereTheCameraSeesIt) {
  Camera* cam = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    cam = &MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    MakeBox("Box", {0, 0, 0}, {2, 2, 2}, Color::red(), "Unlit/Color");
    MakeBox("Left", {-3, 0, 0}, {1, 1, 1}, Color::green(), "Unlit/Color");
  });
  world_->Frame();
  RgbaImage image = Capture();
  Vector2 box = ScreenOf(*cam, {0, 0, 0}, 320, 200);
  Vector2 left = ScreenOf(*cam, {-3, 0, 0}, 320, 200);
  ASSERT_LT(left.x, box.x);  // +x is to the right on screen
  EXPECT_TRUE(IsColour(image, static_cast<int>(box.x), static_cast<int>(box.y), {255, 0, 0}));
  EXPECT_TRUE(IsColour(image, static_cast<int>(left.x), static_cast<int>(left.y), {0, 255, 0}));
  EXPECT_TRUE(IsColour(image, 5, 5, kBackground));
  // Both boxes are counted, so neither was dropped by culling.
  EXPECT_EQ(renderer_->stats().scene.meshes, 2);
}

TEST_F(SceneDrawingTest, LitFacesTowardTheSunAreBrighterThanFacesAway) {
  world_->BuildScene("fixture", [&](Scene&) {
    // The small offset in z keeps the view from running exactly along the world's up axis, where
    // LookAt has no defined roll.
    MakeCamera("Camera", {0, 6, -0.01f}, {0, 0, 0});
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, Color::white());
  });
  // The vector is the way the light travels, not the way to the sun: y -1 shines down onto the
  // floor's top.
  renderer_->scene().SetSun({0, -1, 0}, Color::white());
  world_->Frame();
  RgbaImage lit = Capture();
  // Only the light is reversed. Scene and camera stay as they were, so a difference at the centre
  // pixel comes from the lighting alone.
  renderer_->scene().SetSun({0, 1, 0}, Color::white());
  RgbaImage away = Capture();
  EXPECT_GT(PixelAt(lit, 160, 100).r, PixelAt(away, 160, 100).r + 60);
}

// Solids lose only the faces turned away from the camera, a mirrored one too; a plane shows
// from behind. The light comes from behind the camera, so a wrongly kept far face (its normal
// turned from the sun) shows dark where the near face is lit, and a wrongly culled plane
// shows the background.
TEST_F(SceneDrawingTest, SolidsLoseOnlyTheirBackFacesAndPlanesShowFromBehind) {
  // The mesh comes from a function so that each case makes its own while its scene is being built.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 scale;
    Vector3 turn;
  };
  // One negative scale factor reverses the winding of the triangles on screen, so culling has to
  // allow for the sign of the scale or it would drop the near faces. For the planes, -90 degrees
  // about x tips the upper side to -z, where the camera stands, and +90 tips it away.
  const Case cases[] = {
      {"box", [] { return Mesh::Box({2, 2, 2}); }, {1, 1, 1}, {}},
      {"mirrored box", [] { return Mesh::Box({2, 2, 2}); }, {-1, 1, 1}, {}},
      {"mirrored sphere", [] { return Mesh::Sphere(1.2f, 16, 12); }, {1, -1, 1}, {}},
      {"plane turned to the camera", [] { return Mesh::Plane(3, 3); }, {1, 1, 1}, {-90, 0, 0}},
      {"plane turned away", [] { return Mesh::Plane(3, 3); }, {1, 1, 1}, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_->BuildScene("fixture", [&](Scene&) {
      MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
      GameObject& o = GameObject::Create("Shape");
      o.transform().SetLocalScale(c.scale);
      o.transform().SetRotation(Quaternion::Euler(c.turn.x, c.turn.y, c.turn.z));
      AddMeshRenderer(o, c.make(), Material::Create("Standard", Color::white()));
    });
    // The light travels along +z, the same way the camera looks from z -5.
    renderer_->scene().SetSun({0, 0, 1}, Color::white());
    world_->Frame();
    RgbaImage image = Capture();
    Rgb centre = PixelAt(image, 160, 100);
    // The background's red is only 20, so a culled shape fails here as well as a dark one. The
    // plane turned away must also pass, which needs its back lit as if its normal faced the
    // camera.
    EXPECT_GT(centre.r, 220) << "lit face, not (" << centre.r << ", " << centre.g << ", " << centre.b << ")";
  }
}

TEST_F(SceneDrawingTest, HiddenObjectsAndLayersTheCameraSkipsAreNotDrawn) {
  world_->BuildScene("fixture", [&](Scene&) {
    Camera& c = MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    // Each bit stands for one layer. Clearing bit 5 skips layer 5 and keeps the rest.
    c.cullingMask = ~(1 << 5);
    MakeBox("Hidden", {0, 0, 0}, {2, 2, 2}, Color::red(), "Unlit/Color").gameObject().SetActive(false);
    MakeBox("OtherLayer", {0, 0, 0}, {2, 2, 2}, Color::green(), "Unlit/Color").gameObject().layer = 5;
    // The camera at z -5 looks along +z, and this box spans z -11 to -9, wholly behind it.
    MakeBox("Behind", {0, 0, -10}, {2, 2, 2}, Color::white(), "Unlit/Color");
  });
  world_->Frame();
  RgbaImage image = Capture();
  EXPECT_TRUE(IsColour(image, 160, 100, kBackground));
  EXPECT_EQ(renderer_->stats().scene.meshes, 0);
  // Only the box behind the camera counts as culled. The inactive one and the one on the masked
  // layer are left out before that count.
  EXPECT_EQ(renderer_->stats().scene.culled, 1);
}

TEST_F(SceneDrawingTest, MiniMapCameraDrawsIntoItsViewportCornerOnTop) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    // Not tagged as main, so the first camera stays the main one.
    Camera& map = MakeCamera("MapCam", {0, 50, 0}, {0, 0, 0}, false);
    map.orthographic = true;
    map.orthographicSize = 10;
    // Fractions of the capture: at 400 by 200 the rectangle covers x 300 to 400 and y 150 to 200,
    // counted from the bottom-left.
    map.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    // The higher depth draws this camera after the main one, so its clear colour ends up on top in
    // the corner.
    map.depth = 1;
    map.backgroundColor = Color::yellow();
  });
  world_->Frame();
  RgbaImage image = Capture(400, 200);
  // This is Color::yellow() in bytes, which has a green of 235 and a trace of blue rather than 255
  // and 0.
  EXPECT_TRUE(IsColour(image, 390, 190, {255, 235, 4}));
  EXPECT_TRUE(IsColour(image, 290, 140, kBackground));  // just outside its rectangle
  // Same height as the map but at the left edge, so a clear that spilled over the full width would
  // be caught.
  EXPECT_TRUE(IsColour(image, 10, 190, kBackground));
  EXPECT_EQ(renderer_->stats().scene.cameras, 2);
}

TEST_F(SceneDrawingTest, ACameraWhollyPaintedOverByALaterOneIsNotDrawn) {
  Camera* under = nullptr;
  Camera* top = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    under = &MakeCamera("Preview", {0, 0, -5}, {0, 0, 0}, false);
    // The lower depth puts this camera first, under the one that then clears the whole view.
    under->depth = -1;
    top = &MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    MakeBox("Box", {0, 0, 0}, {2, 2, 2}, Color::red(), "Unlit/Color");
  });
  world_->Frame();
  RgbaImage image = Capture();
  EXPECT_TRUE(IsColour(image, 160, 100, {255, 0, 0}));
  EXPECT_EQ(renderer_->stats().scene.cameras, 1);
  EXPECT_EQ(renderer_->stats().scene.hiddenCameras, 1);
  // Both cameras would see the box, so a count of 1 shows that the covered camera's meshes were
  // skipped too. Drawing both would give 2.
  EXPECT_EQ(renderer_->stats().scene.meshes, 1);

  // A top camera that keeps the colour below (depth only), or covers part of it, hides nothing.
  for (auto [clear, rect] : {std::pair{CameraClearFlags::Depth, Rect(0, 0, 1, 1)},
                             std::pair{CameraClearFlags::SolidColor, Rect(0, 0, 0.5f, 1)}}) {
    // The camera is changed in place, and the next Capture must decide afresh which cameras are
    // hidden.
    top->clearFlags = clear;
    top->rect = rect;
    Capture();
    EXPECT_EQ(renderer_->stats().scene.cameras, 2);
    EXPECT_EQ(renderer_->stats().scene.hiddenCameras, 0);
  }
}

TEST_F(SceneDrawingTest, SkyMaterialFillsTheBackgroundAboveAndBelowTheHorizon) {
  world_->BuildScene("fixture", [&](Scene&) {
    Camera& c = MakeCamera("Camera", {0, 0, 0}, {0, 0, 10});
    c.clearFlags = CameraClearFlags::Skybox;
    // The camera looks level, so the horizon lies at row 100. With 45 degrees of view above it,
    // row 195 looks about 43 degrees up and row 5 about as far down.
    c.fieldOfView = 90;
    auto sky = Material::Create("Skybox/Procedural", Color{0.2f, 0.4f, 0.9f, 1});
    sky->SetColor("_GroundColor", Color{0.3f, 0.2f, 0.1f, 1});
    RenderSettings::SetSkybox(sky);
  });
  world_->Frame();
  RgbaImage image = Capture();
  Rgb top = PixelAt(image, 160, 195), bottom = PixelAt(image, 160, 5);
  EXPECT_GT(top.b, top.r + 60);      // blue sky above
  EXPECT_GT(bottom.r, bottom.b);     // brown ground below
  // The clear colour is itself blue and would pass the test for a blue top, so this check is what
  // proves that a sky was drawn over it.
  EXPECT_FALSE(Near(top, kBackground, 30));
}

TEST_F(SceneDrawingTest, WithoutASkyMaterialTheBackgroundColourTintsADefaultSky) {
  world_->BuildScene("fixture", [&](Scene&) {
    Camera& c = MakeCamera("Camera", {0, 0, 0}, {0, 0, 10});
    c.clearFlags = CameraClearFlags::Skybox;
    c.fieldOfView = 90;
  });
  world_->Frame();
  RgbaImage image = Capture();
  Rgb top = PixelAt(image, 160, 195), horizon = PixelAt(image, 160, 100);
  EXPECT_GT(top.b, top.r + 60);
  // A flat clear has the same red everywhere, so this difference can only come from a gradient.
  EXPECT_GT(horizon.r, top.r + 30);  // paler toward the horizon
}

TEST_F(SceneDrawingTest, HandAndFootPartsAreDrawnAtTheirIkGoals) {
  Camera* cam = nullptr;
  Animator* animator = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    cam = &MakeCamera("Camera", {0, 0, -8}, {0, 0, 0});
    GameObject& rider = GameObject::Create("Rider");
    animator = &rider.AddComponent<Animator>();
    // The child's name matches the goal's, and that is how the part is found. Body is a child of
    // the same rider but names no goal, so it serves as the control.
    MakeBox("LeftHand", {0, 0, 0}, {0.6f, 0.6f, 0.6f}, Color::red(), "Unlit/Color").transform().SetParent(&rider.transform());
    MakeBox("Body", {0, -2, 0}, {0.6f, 0.6f, 0.6f}, Color::green(), "Unlit/Color").transform().SetParent(&rider.transform());
  });
  animator->SetIKPosition(AvatarIKGoal::LeftHand, {2, 1, 0});
  // At weight 1 the hand goes all the way to its goal, so nothing of it may be left at the rest
  // position.
  animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
  world_->Frame();
  RgbaImage image = Capture();
  Vector2 goal = ScreenOf(*cam, {2, 1, 0}, 320, 200), rest = ScreenOf(*cam, {0, 0, 0}, 320, 200);
  Vector2 body = ScreenOf(*cam, {0, -2, 0}, 320, 200);
  EXPECT_TRUE(IsColour(image, static_cast<int>(goal.x), static_cast<int>(goal.y), {255, 0, 0}));
  // A hand drawn at both places, or not moved at all, would show red here.
  EXPECT_TRUE(IsColour(image, static_cast<int>(rest.x), static_cast<int>(rest.y), kBackground));
  EXPECT_TRUE(IsColour(image, static_cast<int>(body.x), static_cast<int>(body.y), {0, 255, 0}));  // not a goal
  EXPECT_EQ(world_->FindPath("Rider/LeftHand", true)->transform().position(), Vector3(0, 0, 0));  // drawn, not moved
}

TEST_F(SceneDrawingTest, QualityLevelSwitchesShadowsAndResolution) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 8, -8}, {0, 0, 0});
    MakeBox("Floor", {0, -0.5f, 0}, {30, 1, 30}, Color::white());
    // The block hangs with its underside at y 1, which leaves a gap through which the camera sees
    // the shadow beneath it.
    MakeBox("Block", {0, 2, 0}, {2, 2, 2}, Color::white());
  });
  renderer_->scene().SetSun({0, -1, 0}, Color::white());
  world_->Frame();
  const Camera* cam = Camera::main();
  // A floor point beside the block, hidden from the sun by it when shadows are on: the sun
  // shines straight down, so the shadow lies right under the block.
  Vector3 shaded{0, 0, -0.8f};

  // Level 5 and level 0 are captured from the same scene and sun, so the images differ only by
  // what the quality level changes.
  QualitySettings::SetQualityLevel(5);
  RgbaImage high = Capture();
  EXPECT_TRUE(renderer_->stats().scene.shadowPass);
  EXPECT_FLOAT_EQ(renderer_->stats().resolutionScale, 1.0f);

  QualitySettings::SetQualityLevel(0);
  RgbaImage low = Capture();
  EXPECT_FALSE(renderer_->stats().scene.shadowPass);
  EXPECT_LT(renderer_->stats().resolutionScale, 1.0f);

  // The sight line from this floor point to the camera passes the block's front edge, z -1, at a
  // height of about 0.22, under the underside at 1, so the pixel shows floor and not block. The
  // same pixel serves both images, as the resolution scale leaves the capture's coordinates alone.
  Vector2 p = ScreenOf(*cam, shaded, 320, 200);
  Rgb inShadow = PixelAt(high, static_cast<int>(p.x), static_cast<int>(p.y));
  Rgb noShadow = PixelAt(low, static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_LT(inShadow.r + 40, noShadow.r) << "the block's shadow darkens the floor only with shadows on";
}

TEST_F(SceneDrawingTest, OnlyMeshesReachingIntoTheShadowedAreaPayForTheShadowLookup) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 3, -10}, {0, 0, 20});
    MakeBox("Floor", {0, -0.5f, 5}, {20, 1, 20}, Color::white());
    MakeBox("Near", {0, 1, 5}, {2, 2, 2}, Color::white());
    MakeBox("Far", {0, 1, 60}, {2, 2, 2}, Color::white());  // well past Medium's 20 m of shadows
    // Placed beside the near block, well inside the shadows, so that only its unlit shader can
    // keep it out of the count.
    MakeBox("Lamp", {3, 1, 5}, {1, 1, 1}, Color::white(), "Unlit/Color");
  });
  renderer_->scene().SetSun({0, -1, 0}, Color::white());
  world_->Frame();
  QualitySettings::SetQualityLevel(2);
  Capture();
  const SceneDrawStats& stats = renderer_->stats().scene;
  EXPECT_TRUE(stats.shadowPass);
  // The far block is still drawn. Being past the shadows costs it the lookup, not its place in the
  // picture.
  EXPECT_EQ(stats.meshes, 4);
  EXPECT_EQ(stats.shadowedMeshes, 2) << "the floor and the near block; not the far block nor the unlit lamp";
}

TEST_F(SceneDrawingTest, TheRoadsFineGrainIsLeftOutOnlyAtTheLowestLevels) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 1.5f, -3}, {0, 0, 2});
    auto asphalt = Material::Create("VertexColor", Color{0.4f, 0.4f, 0.42f, 1});
    // Asks for the grain. Whether it appears is then up to the quality level.
    asphalt->SetFloat("_Detail", 1);
    GameObject& road = GameObject::Create("Road");
    road.transform().SetPosition({0, -0.5f, 5});
    AddMeshRenderer(road, Mesh::Box({12, 1, 20}), asphalt);
  });
  world_->Frame();
  // The grain's fine speckle: how much neighbouring pixels of the road near the camera differ.
  auto speckle = [](const RgbaImage& image) {
    // Averages the step in green between horizontal neighbours over 70 rows of 240 pixels, 16800
    // pairs. A smooth change of shade adds almost nothing to it, while grain adds to every pair.
    double sum = 0;
    int n = 0;
    for (int y = 10; y < 80; ++y)
      for (int x = 40; x < 280; ++x, ++n) sum += std::abs(PixelAt(image, x + 1, y).g - PixelAt(image, x, y).g);
    return sum / n;
  };
  struct Case {
    int level;
    bool grainy;
  };
  // Levels 1 and 2 stand on either side of the switch, so moving it by one level fails a case.
  for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
    SCOPED_TRACE(c.level);
    QualitySettings::SetQualityLevel(c.level);
    double s = speckle(Capture());
    if (c.grainy) EXPECT_GT(s, 0.15);  // about 0.4 with it, 0.015 without
    else EXPECT_LT(s, 0.08);
  }
}

TEST_F(SceneDrawingTest, ALowBlockShadowsTheFloorAndTheLitFloorStaysEven) {
  Camera* cam = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    cam = &MakeCamera("Camera", {0, 6, -8}, {0, 0, 0});
    MakeBox("Floor", {0, -0.5f, 0}, {30, 1, 30}, Color::white());
    // The kerb spans z -1 to 1 and rises from the floor to 0.6, which fixes the length of the
    // shadows below.
    MakeBox("Kerb", {0, 0.3f, 0}, {2, 0.6f, 2}, Color::white());  // as low as a bike's wheels
  });
  world_->Frame();
  const int w = 320, h = 200;
  auto pixel = [&](const Vector3& p) { return ScreenOf(*cam, p, w, h); };
  struct Case {
    float sunElevation;
    int level;
  };
  // The low sun grazes the floor, where shadow maps are most prone to make a surface shade itself,
  // so each of these levels is tried with it.
  for (Case c : {Case{50, 2}, Case{25, 2}, Case{50, 4}, Case{25, 4}, Case{25, 5}}) {
    SCOPED_TRACE(::testing::Message() << "sun at " << c.sunElevation << " degrees, level " << c.level);
    // Towards the camera: the kerb's shadow lies on the floor before it.
    float e = c.sunElevation * kDeg2Rad;
    // Elevation splits the direction into a downward sine and a cosine toward -z. At 50 degrees
    // the kerb's shadow reaches 0.6 / tan 50, about 0.5, past its edge to z -1.5; at 25 degrees
    // about 1.29, to z -2.29.
    renderer_->scene().SetSun({0, -std::sin(e), -std::cos(e)}, Color::white());
    QualitySettings::SetQualityLevel(c.level);
    RgbaImage image = Capture(w, h);
    // z -1.2 lies in the shadow at both elevations. The second point has the same z but stands at
    // x 4, clear of the shadow, which spans only x -1 to 1.
    Vector2 shade = pixel({0, 0, -1.2f}), beside = pixel({4, 0, -1.2f});
    Rgb lit = PixelAt(image, static_cast<int>(beside.x), static_cast<int>(beside.y));
    EXPECT_LT(PixelAt(image, static_cast<int>(shade.x), static_cast<int>(shade.y)).r + 40, lit.r);
    // Away from the kerb the floor is all in the sun: no speckle of false shadow on it.
    int speckled = 0;
    // The patch is 13 by 33 points to the left of the kerb and its shadow. Steps of 0.25 are exact
    // in a float, so both end values are included.
    for (float x = -6; x <= -3; x += 0.25f)
      for (float z = -4; z <= 4; z += 0.25f) {
        Vector2 p = pixel({x, 0, z});
        // A difference either way counts, with 8 steps allowed for the slight change of shade
        // across the floor.
        if (std::abs(PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)).r - lit.r) > 8) ++speckled;
      }
    EXPECT_EQ(speckled, 0);
  }
}

TEST_F(SceneDrawingTest, AGroundReachingPastTheShadowsIsDrawnInTwoPartsWithNoSeamBetweenThem) {
  Camera* cam = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    cam = &MakeCamera("Camera", {0, 2, -10}, {0, 0, 30});
    // A sheet (a gap in it shows the background) reaching far past Medium's 22 m of shadows.
    GameObject& ground = GameObject::Create("Ground");
    // The sheet is 340 long about z 150, so it runs from z -20, behind the camera, to z 320 and is
    // certain to cross the end of the shadows.
    ground.transform().SetPosition({0, 0, 150});
    AddMeshRenderer(ground, Mesh::Plane(600, 340, 7, 5), Material::Create("Standard", Color::white()));
    MakeBox("Near", {-6, 1.5f, 0}, {2, 3, 2}, Color::white());
  });
  // Towards the camera and down: the block's shadow lies on the ground before it.
  renderer_->scene().SetSun({0, -1, -1}, Color::white());
  world_->Frame();
  // The level sets how far shadows reach, and with it where the ground is cut, so it has to be
  // chosen before the capture.
  QualitySettings::SetQualityLevel(2);
  const int w = 480, h = 300;
  RgbaImage image = Capture(w, h);
  const SceneDrawStats& stats = renderer_->stats().scene;
  EXPECT_EQ(stats.shadowedMeshes, 2);
  EXPECT_EQ(stats.splitMeshes, 1) << "the ground only: the block lies wholly within the shadows";
  // Two parts of one mesh still count as one mesh.
  EXPECT_EQ(stats.meshes, 2);
  // Every pixel of the ground about the cut (right of the block) is ground: no background
  // shows through.
  int cut = static_cast<int>(ScreenOf(*cam, {0, 0, 12}, w, h).y);  // 22 m along the view
  // A point well past the cut but still on the ground, so the rows between the two hold no sky.
  int groundTop = static_cast<int>(ScreenOf(*cam, {0, 0, 60}, w, h).y);
  // Without this guard an empty range of rows would count no background pixels and pass without
  // having looked at anything.
  ASSERT_GT(groundTop, cut + 5);
  // The clear colour has blue 200 against red 20, while white ground has the two nearly equal.
  auto background = [](Rgb p) { return p.b > p.r + 60; };
  // Only the right half is searched, since the block stands to the left at x -7 to -5. Starting 5
  // rows below the cut takes in both sides of the join.
  EXPECT_EQ(CountPixels(image, w / 2, cut - 5, w, groundTop, background), 0);
  // The light falls at 45 degrees, so the block, 3 high, throws its shadow from z -1 to z -4. The
  // first point is in the middle of it, the second 4 to the side at the same distance.
  Vector2 shade = ScreenOf(*cam, {-6, 0, -2.5f}, w, h), beside = ScreenOf(*cam, {-2, 0, -2.5f}, w, h);
  Rgb shaded = PixelAt(image, static_cast<int>(shade.x), static_cast<int>(shade.y));
  Rgb lit = PixelAt(image, static_cast<int>(beside.x), static_cast<int>(beside.y));
  EXPECT_LT(shaded.r + 40, lit.r) << "the near block still shades the ground before it";
}

TEST_F(SceneDrawingTest, MergedPropsPayForTheShadowLookupOnlyInTheirClustersWithinTheShadows) {
  // Two boxes merged into one mesh, each its own cluster: 10 m ahead and 60 m ahead.
  auto merged = std::make_shared<Mesh>();
  for (float z : {10.0f, 60.0f}) {
    auto box = Mesh::Box({2, 2, 2});
    // Both values are taken before anything is appended. For the second box, first is 36: the 12
    // triangles of the first box at three indices each.
    int base = merged->vertexCount(), first = static_cast<int>(merged->triangles.size());
    for (const Vector3& v : box->vertices) merged->vertices.push_back(v + Vector3{0, 0, z});
    // A box numbers its vertices from 0, so each index is moved past those already merged. Without
    // base the second box would draw the first one again.
    for (int t : box->triangles) merged->triangles.push_back(base + t);
    // A cluster holds its start and length in indices, not triangles, and bounds around the
    // shifted box. The bounds must match the moved vertices, as they tell which clusters lie
    // within the shadows.
    merged->clusters.push_back({first, static_cast<int>(box->triangles.size()), Bounds({0, 0, z}, {2, 2, 2})});
  }
  // Only positions and indices were copied, so the normals needed for lighting are worked out
  // here, once all triangles are in place.
  merged->RecalculateNormals();
  merged->MarkModified();
  Camera* cam = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    cam = &MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    GameObject& o = GameObject::Create("Dressing");
    AddMeshRenderer(o, merged, Material::Create("Standard", Color::white()));
  });
  renderer_->scene().SetSun({0, -1, 1}, Color::white());
  world_->Frame();
  QualitySettings::SetQualityLevel(2);
  const int w = 320, h = 200;
  RgbaImage image = Capture(w, h);
  const SceneDrawStats& stats = renderer_->stats().scene;
  EXPECT_EQ(stats.meshes, 1);
  EXPECT_EQ(stats.splitMeshes, 1);
  // Two boxes of 12 triangles. A cluster drawn in both the shadowed and the plain part would raise
  // the total.
  EXPECT_EQ(stats.triangles, 24) << "each cluster drawn once";
  for (float z : {10.0f, 60.0f}) {
    Vector2 p = ScreenOf(*cam, {0, 0, z - 1}, w, h);
    EXPECT_FALSE(Near(PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y)), kBackground, 30)) << z;
  }
}

TEST_F(SceneDrawingTest, QualityLevelsSetTheViewDistanceAndTheAntialiasing) {
  world_->BuildScene("fixture", [&](Scene&) {
    Camera& c = MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    // Far beyond both boxes, so the camera's own limit drops neither and the quality level
    // decides.
    c.farClipPlane = 2000;
    MakeBox("Near", {0, 0, 20}, {2, 2, 2}, Color::white());
    MakeBox("Far", {0, 0, 600}, {60, 60, 60}, Color::white());
  });
  world_->Frame();
  struct Case {
    int level;
    int drawn;
    bool fxaa;
  };
  // Very Low sees a few hundred metres and smooths nothing; Medium sees past 600 m with FXAA;
  // Ultra multisamples instead.
  for (Case c : {Case{0, 1, false}, Case{2, 2, true}, Case{5, 2, false}}) {
    SCOPED_TRACE(c.level);
    QualitySettings::SetQualityLevel(c.level);
    Capture();
    // The count is of meshes sent to be drawn, not of those visible: the far box counts although
    // the near one stands in front of it.
    EXPECT_EQ(renderer_->stats().scene.meshes, c.drawn);
    EXPECT_EQ(renderer_->stats().fxaa, c.fxaa);
  }
}

TEST_F(SceneDrawingTest, ALayersCullDistanceShrinksWithTheQualityLevel) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 0, 0}, {0, 0, 1});
    // At 150 the box lies between the two scaled distances, 70 and 200, so only the quality level
    // changes the outcome.
    MakeBox("Scenery", {0, 0, 150}, {4, 4, 4}, Color::white()).gameObject().layer = 9;
  });
  RenderSettings::SetLayerCullDistance(9, 100);  // lodBias 0.7 at Medium: 70 m; 2 at Ultra: 200 m
  world_->Frame();
  QualitySettings::SetQualityLevel(2);
  Capture();
  EXPECT_EQ(renderer_->stats().scene.meshes, 0);
  QualitySettings::SetQualityLevel(5);
  Capture();
  EXPECT_EQ(renderer_->stats().scene.meshes, 1);
  // The distance is static state, so it is put back to 0, which sets no limit, lest later tests
  // inherit it.
  RenderSettings::SetLayerCullDistance(9, 0);
}

TEST(NoiseTexture, TilesSeamlesslyAndSpreadsOverTheRange) {
  std::vector<uint8_t> t = NoiseTexels();
  // Asserted rather than expected, since the lookups below index the array by kNoiseSize.
  ASSERT_EQ(t.size(), static_cast<size_t>(kNoiseSize * kNoiseSize));
  auto at = [&](int x, int y) { return static_cast<int>(t[static_cast<size_t>(y * kNoiseSize + x)]); };
  // Across the wrap the step is as small as between any two neighbours inside.
  int worstInside = 0, worstWrap = 0;
  for (int y = 0; y < kNoiseSize; ++y) {
    // The reference step is taken between the first two columns only, which is why the comparison
    // below allows some extra.
    worstInside = std::max(worstInside, std::abs(at(1, y) - at(0, y)));
    worstWrap = std::max(worstWrap, std::abs(at(0, y) - at(kNoiseSize - 1, y)));
    // Here y serves as the column, so the last row is compared with the first and both wraps are
    // covered in one loop.
    worstWrap = std::max(worstWrap, std::abs(at(y, 0) - at(y, kNoiseSize - 1)));
  }
  EXPECT_LE(worstWrap, worstInside + 24);
  auto [lo, hi] = std::minmax_element(t.begin(), t.end());
  // Together with the next check this rules out a flat texture, which would tile perfectly.
  EXPECT_LT(*lo, 90);
  EXPECT_GT(*hi, 165);
}

TEST(NoiseTexture, CloudPairHoldsTheNoiseAndTheNoiseAStepOnWrappingAtTheEdges) {
  std::vector<uint8_t> t = NoiseTexels();
  auto at = [&](int x, int y) {
    // Adding the size first keeps the remainder from going negative: x -1 becomes kNoiseSize - 1,
    // the last texel.
    x = (x + kNoiseSize) % kNoiseSize, y = (y + kNoiseSize) % kNoiseSize;
    return static_cast<float>(t[static_cast<size_t>(y * kNoiseSize + x)]);
  };
  struct Case {
    float dx;
    int dy;
  };
  // Whole steps either way (across the wrap at the last texels), and half a texel along x,
  // which lands between two texels.
  for (Case c : {Case{2, -3}, Case{-1, 1}, Case{0.5f, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    std::vector<uint8_t> pair = ShiftedNoisePair(t, c.dx, static_cast<float>(c.dy));
    // Each texel holds two bytes, the noise itself at the even place and the shifted noise at the
    // odd one.
    ASSERT_EQ(pair.size(), t.size() * 2);
    for (int y : {0, 7, kNoiseSize - 1})
      for (int x : {0, 100, kNoiseSize - 1}) {
        size_t i = static_cast<size_t>(y * kNoiseSize + x);
        EXPECT_EQ(pair[i * 2], t[i]);
        int step = static_cast<int>(std::floor(c.dx));
        // A shift of half a texel gives the mean of two neighbours, and at the last column the
        // second of them is column 0. Whole shifts read one texel.
        float want = c.dx == 0.5f ? (at(x, y + c.dy) + at(x + 1, y + c.dy)) * 0.5f : at(x + step, y + c.dy);
        // Storing a mean as a byte can be off by half: 10 and 11 give 10.5, kept as 10 or 11. The
        // extra 0.01 covers float error.
        EXPECT_NEAR(pair[i * 2 + 1], want, 0.51f) << "texel " << x << ", " << y;
      }
  }
}

TEST_F(SceneDrawingTest, ParticlesAreDrawnAndLowQualityDrawsFewer) {
  ParticleSystem* ps = nullptr;
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 0, -6}, {0, 0, 0});
    GameObject& o = GameObject::Create("Smoke");
    ps = &o.AddComponent<ParticleSystem>();
    ps->emissionRate = 200;
    ps->startSpeed = 0.5f;
    ps->startSize = 0.6f;
    ps->startColor = Color{1, 0.5f, 0, 1};
    o.AddComponent<ParticleSystemRenderer>();
  });
  // Particles are emitted over time, so the system needs some frames before there is anything to
  // count.
  world_->RunFrames(30);
  ASSERT_GT(ps->particleCount(), 20);
  QualitySettings::SetQualityLevel(3);
  RgbaImage image = Capture();
  // Copied out because the capture at level 0 below replaces the counters.
  int all = renderer_->stats().scene.particles;
  EXPECT_EQ(all, ps->particleCount());
  // Orange has far more red than blue and the background the reverse, so only pixels touched by
  // particles count, even where they are partly see-through.
  EXPECT_GT(CountPixels(image, 120, 60, 200, 140, [](Rgb c) { return c.r > c.b + 40; }), 50);
  QualitySettings::SetQualityLevel(0);
  Capture();
  EXPECT_LT(renderer_->stats().scene.particles, all / 2);
}

TEST_F(SceneDrawingTest, TextMeshIsDrawnInTheWorldFacingTheCamera) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    GameObject& o = GameObject::Create("Sign");
    TextMesh& t = o.AddComponent<TextMesh>();
    t.text = "GO";
    t.characterSize = 2;
    // Centres the text on the object's origin, which the camera puts at x 160, the line that
    // splits the two letters below.
    t.anchor = TextAnchor::MiddleCenter;
    t.color = Color::yellow();
  });
  world_->Frame();
  RgbaImage image = Capture();
  EXPECT_EQ(renderer_->stats().scene.texts, 1);
  int yellow = CountPixels(image, 100, 60, 220, 140, [](Rgb c) { return c.r > 180 && c.g > 160 && c.b < 100; });
  EXPECT_GT(yellow, 100);
  // Left-to-right reading: the "G" lies left of the centre, the "O" right of it, both drawn.
  EXPECT_GT(CountPixels(image, 100, 60, 160, 140, [](Rgb c) { return c.r > 180 && c.b < 100; }), 30);
  // Each half is checked on its own, as the total above could be reached by a single letter.
  EXPECT_GT(CountPixels(image, 160, 60, 220, 140, [](Rgb c) { return c.r > 180 && c.b < 100; }), 30);
}

TEST_F(SceneDrawingTest, MalformedMeshIsSkippedWithALogLine) {
  world_->BuildScene("fixture", [&](Scene&) {
    MakeCamera("Camera", {0, 0, -5}, {0, 0, 0});
    auto bad = std::make_shared<Mesh>();
    bad->name = "broken";
    bad->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so 7 points outside the mesh.
    bad->triangles = {0, 1, 7};
    bad->MarkModified();
    AddMeshRenderer(GameObject::Create("Bad"), bad, Material::Create("Unlit/Color", Color::red()));
  });
  world_->Frame();
  RgbaImage image = Capture();
  EXPECT_TRUE(IsColour(image, 160, 100, kBackground));
  // The log line carries the mesh's name, which tells whoever reads it which asset to look at.
  EXPECT_TRUE(LogSink::Instance().Contains("mesh 'broken' is not drawn"));
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks textures, sprites cut from them, and what the render system collects for drawing. Texture
 * and sprite calls refuse data that does not fit and leave the existing state as it was. The
 * renderer tests place objects in a World, then ask RenderSystem what it would draw as layers,
 * active state and enabled state change. Collecting is also the step that fills a deferred mesh,
 * so it changes state as well as reporting it.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

using namespace engine;

TEST(Texture2D, PixelsLoadBottomRowFirstAndBadDataChangesNothing) {
  Texture2D t(2, 2);
  // Two rows, top row first (as image decoders give them): top red, bottom blue.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  uint64_t v = t.version();
  ASSERT_TRUE(t.LoadRawTextureData(rgba, true));
  EXPECT_GT(t.version(), v);
  // Pixel (0, 0) is bottom left, so it comes from the second row of the data, at byte 8.
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
  // A 2 x 2 texture needs 2 * 2 * 4 = 16 bytes; three are refused and the old pixels stay.
  EXPECT_FALSE(t.LoadRawTextureData({1, 2, 3}));
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(t.GetPixel32(5, -1), Color32{});
  t.SetPixel32(9, 9, {1, 1, 1, 1});  // ignored
  // 3 x 1 needs 12 bytes and the data has 16, so the size stays too; 4 x 1 below matches exactly.
  EXPECT_FALSE(t.LoadImage(3, 1, rgba));
  EXPECT_EQ(t.width(), 2);
  ASSERT_TRUE(t.LoadImage(4, 1, rgba));
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.height(), 1);

  // One past the limit gives an empty texture with no pixel storage.
  Texture2D huge(Texture2D::kMaxSize + 1, 4);
  EXPECT_TRUE(huge.empty());
  EXPECT_TRUE(huge.pixels().empty());
}

TEST(Sprite, MustLieInsideItsTexture) {
  LogSink::Instance().Clear();
  auto tex = Texture2D::Solid(64, 32, Color::red());
  auto s = Sprite::Create(tex, {32, 0, 32, 32});
  ASSERT_TRUE(s);
  // In fractions of the texture: x is 32 / 64 and so is the width.
  Rect uv = s->uvRect();
  EXPECT_FLOAT_EQ(uv.x, 0.5f);
  EXPECT_FLOAT_EQ(uv.width, 0.5f);
  // 40 + 32 = 72 runs past the width of 64.
  EXPECT_FALSE(Sprite::Create(tex, {40, 0, 32, 32}));
  EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}));
  EXPECT_EQ(LogSink::Instance().Count("Sprite:"), 2u);
  EXPECT_EQ(Sprite::FromTexture(tex)->rect(), Rect(0, 0, 64, 32));
}

TEST(Renderer, OwnMaterialIsACopyAndOnlyVisibleMeshesAreDrawn) {
  World w;
  auto shared = Material::Create("Standard", Color::white());
  auto mesh = Mesh::Box();
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  MeshRenderer& ra = AddMeshRenderer(a, mesh, shared);
  MeshRenderer& rb = AddMeshRenderer(b, mesh, shared);
  // Asking for material() gives this renderer its own copy, and from then on its sharedMaterial()
  // returns that copy as well.
  ra.material()->mainTextureOffset = {0.5f, 0};
  EXPECT_EQ(shared->mainTextureOffset, Vector2(0, 0));
  EXPECT_EQ(ra.material(), ra.material());  // copied once
  // Changed after the copy was taken, so rb sees the texture and ra does not.
  shared->mainTexture = Texture2D::Solid(2, 2, Color::green());
  EXPECT_TRUE(rb.sharedMaterial()->mainTexture);
  EXPECT_FALSE(ra.sharedMaterial()->mainTexture);

  b.layer = 5;
  Camera& cam = GameObject::Create("Cam").AddComponent<Camera>();
  EXPECT_EQ(RenderSystem::Instance().CollectMeshes().size(), 2u);
  // Clears bit 5 alone, so the camera skips layer 5, where b is, and still draws the rest.
  cam.cullingMask = ~(1 << 5);
  EXPECT_EQ(RenderSystem::Instance().CollectMeshes(&cam).size(), 1u);
  // Two ways to hide a mesh: an inactive object and a disabled renderer.
  a.SetActive(false);
  rb.SetEnabled(false);
  EXPECT_TRUE(RenderSystem::Instance().CollectMeshes().empty());

  Light& sun = GameObject::Create("Sun").AddComponent<Light>();
  EXPECT_EQ(RenderSystem::Instance().lights(), std::vector<Light*>{&sun});
  sun.SetEnabled(false);
  EXPECT_TRUE(RenderSystem::Instance().lights().empty());
}

// A deferred mesh is made by the drawer's collection, once, and only when something draws it:
// hidden objects, a layer the camera skips or a run that never draws leave it unmade.
TEST(Renderer, DeferredMeshesAreMadeWhenFirstCollectedForDrawing) {
  World w;
  // Captured by reference and counted up in the callback, so it is declared before the mesh to
  // outlive it.
  int fills = 0;
  auto mesh = Mesh::Deferred("later", [&fills](Mesh& m) {
    ++fills;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    m.triangles = {0, 2, 1};
  });
  EXPECT_TRUE(mesh->deferred());
  EXPECT_EQ(mesh->name, "later");
  EXPECT_EQ(mesh->vertexCount(), 0);
  const uint64_t version = mesh->version();
  GameObject& o = GameObject::Create("O");
  o.layer = 5;
  AddMeshRenderer(o, mesh, Material::Create("Standard", Color::white()));
  Camera& cam = GameObject::Create("Cam").AddComponent<Camera>();
  cam.cullingMask = ~(1 << 5);
  EXPECT_TRUE(RenderSystem::Instance().CollectMeshes(&cam).empty());
  o.SetActive(false);
  EXPECT_TRUE(RenderSystem::Instance().CollectMeshes().empty());
  // Neither collection above had this mesh to draw, so the callback has not run.
  EXPECT_EQ(fills, 0);

  o.SetActive(true);
  ASSERT_EQ(RenderSystem::Instance().CollectMeshes().size(), 1u);
  // The second collection finds the mesh already made, so the count of fills stays at one.
  EXPECT_EQ(RenderSystem::Instance().CollectMeshes().size(), 1u);
  EXPECT_EQ(fills, 1);
  EXPECT_FALSE(mesh->deferred());
  EXPECT_EQ(mesh->vertexCount(), 3);
  EXPECT_GT(mesh->version(), version);  // the drawer uploads it
  // The bounds come from the filled vertices, whose y runs from 0 to 2.
  EXPECT_FLOAT_EQ(mesh->bounds().size().y, 2.0f);
  auto plain = Mesh::Box();
  plain->Realize();  // nothing to make
  EXPECT_EQ(plain->vertexCount(), Mesh::Box()->vertexCount());
}

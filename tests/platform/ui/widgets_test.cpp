/*
 * Checks images, labels, sliders and text meshes by what they hand to the drawer and what they
 * report to listeners. Image shapes are measured by triangle area and centroid, so the tests do
 * not depend on how a shape is cut up. Shadows are read from the draw list that the EventSystem
 * collects, and the slider is driven by injected touches followed by a frame.
 */
#include "ui_fixture.h"

#include <cmath>

#include "platform/ui/text_mesh.h"

using namespace engine;
using namespace engine::testing;
using Log = std::vector<std::string>;

namespace {
// Adds up half the absolute cross product of each triangle's edges, so the winding does not
// matter, but overlapping triangles would count twice and show as too large an area.
float Area(const std::vector<Image::Vertex>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vector2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}
// The plain mean of the vertices, not weighted by area, which is enough to tell the side a fill
// lies on. The empty case avoids a division by zero.
Vector2 Centroid(const std::vector<Image::Vertex>& tris) {
  Vector2 s;
  for (const auto& v : tris) s = s + v.position;
  return tris.empty() ? s : s * (1.0f / static_cast<float>(tris.size()));
}
}  // namespace

TEST_F(UITest, FilledImagesCoverTheirShare) {
  Transform& c = Canvas();
  Image& img = ui::CreateImage("Bar", c, {0, 0}, {100, 100});
  img.type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float fill;
  };
  // Whatever the method and origin, the area must be the fill's share of 100 by 100: an eighth of
  // a turn gives 1250.
  for (Case k : {Case{FillMethod::Horizontal, 0, 0.3f}, Case{FillMethod::Vertical, 1, 0.6f}, Case{FillMethod::Radial360, 0, 0.125f},
                 Case{FillMethod::Radial360, 2, 0.5f}, Case{FillMethod::Radial360, 1, 0.75f}, Case{FillMethod::Radial180, 0, 0.5f},
                 Case{FillMethod::Radial90, 3, 0.5f}, Case{FillMethod::Radial360, 0, 1.0f}}) {
    img.fillMethod = k.method;
    img.fillOrigin = k.origin;
    img.SetFillAmount(k.fill);
    EXPECT_NEAR(Area(img.BuildGeometry()), 10000 * k.fill, 1.0f) << static_cast<int>(k.method) << "/" << k.origin;
  }
  // Where the fill starts: from the bottom, clockwise, the first quarter is the lower left.
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = 0;
  img.SetFillAmount(0.25f);
  Vector2 mid = Centroid(img.BuildGeometry());
  EXPECT_LT(mid.x, 0);
  EXPECT_LT(mid.y, 0);
  img.fillMethod = FillMethod::Horizontal;
  img.fillOrigin = 1;
  // The fill is still 0.25, so from the right edge it spans x 25 to 50 and its centroid is
  // positive.
  EXPECT_GT(Centroid(img.BuildGeometry()).x, 0);
  img.SetFillAmount(0);
  EXPECT_TRUE(img.BuildGeometry().empty());
  img.SetFillAmount(2.5f);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  // NaN fails ordinary range comparisons, so a plain clamp could let it through to the geometry;
  // it has to end as 0.
  img.SetFillAmount(std::nanf(""));
  EXPECT_EQ(img.fillAmount(), 0.0f);
}

TEST_F(UITest, RoundedImagesCutTheirCornersAndCastAShadow) {
  Transform& c = Canvas();
  Image& img = ui::CreateImage("Card", c, {0, 0}, {200, 100});
  img.cornerRadius = 20;
  std::vector<Image::Vertex> tris = img.BuildGeometry();
  // A quarter circle short of each square corner, and never outside the rectangle.
  const float pi = 3.14159265f;
  // The four corners lose (4 - pi) * 400, about 343, leaving about 19657. Corners made of straight
  // steps fall a little short of that, hence the tolerance.
  EXPECT_NEAR(Area(tris), 200 * 100 - (4 - pi) * 20 * 20, 15.0f);
  for (const auto& v : tris) {
    EXPECT_LE(std::fabs(v.position.x), 100.001f);
    EXPECT_LE(std::fabs(v.position.y), 50.001f);
  }
  img.cornerRadius = 500;  // more than half the short side: a capsule, not a bow tie
  // The radius is held to 50, half the short side, which leaves a 100 by 100 middle and a full
  // circle. Six steps a corner make a 24-sided circle of about 7765 instead of 7854, well within
  // the tolerance.
  EXPECT_NEAR(Area(img.BuildGeometry()), 100 * 100 + pi * 50 * 50, 180.0f);  // corners of six steps
  img.cornerRadius = 0;
  EXPECT_NEAR(Area(img.BuildGeometry()), 20000, 0.5f);

  // The shadow goes into the draw list first, under the image, at its offset.
  img.shadowColor = {0, 0, 0, 0.4f};
  img.shadowOffset = {0, -6};
  std::vector<UIDrawItem> items = EventSystem::Instance().CollectDrawList();
  // Starting at the size means an image that is not found fails the assertion below instead of
  // reading past the end.
  size_t at = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].object == &img.gameObject()) {
      at = i;
      break;
    }
  ASSERT_LT(at + 1, items.size());
  EXPECT_FLOAT_EQ(items[at].color.a, 0.4f);
  EXPECT_EQ(items[at + 1].object, &img.gameObject());
  EXPECT_FLOAT_EQ(items[at].triangles[0].position.y, items[at + 1].triangles[0].position.y - 6);
}

TEST_F(UITest, TextCastsItsShadowUnderItself) {
  Transform& c = Canvas();
  Text& text = ui::CreateLabel("Caption", c, "POS", {0, 0}, {200, 60}, 30);
  // Shadow and text carry the same object, so both pass the filter in drawing order. The list is
  // collected afresh on each call and shows changes made in between.
  auto drawn = [&] {
    std::vector<UIDrawItem> mine;
    for (UIDrawItem& item : EventSystem::Instance().CollectDrawList())
      if (item.object == &text.gameObject()) mine.push_back(std::move(item));
    return mine;
  };
  EXPECT_EQ(drawn().size(), 1u);  // no shadow unless asked for
  text.shadowColor = {0, 0, 0, 0.6f};
  text.shadowOffset = {3, -3};
  text.color.a = 0.5f;  // the shadow fades with the text
  std::vector<UIDrawItem> both = drawn();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].kind, UIDrawItem::Kind::Text);
  EXPECT_EQ(both[0].text, "POS");
  // The shadow's own alpha times the text's: 0.6 * 0.5 = 0.3.
  EXPECT_NEAR(both[0].color.a, 0.3f, 1e-5f);
  float scale = both[1].pixelScale;
  // The offset is in canvas units and the corners are in pixels, so it is multiplied by the pixel
  // scale.
  EXPECT_NEAR(both[0].corners[0].x - both[1].corners[0].x, 3 * scale, 1e-3f);
  EXPECT_NEAR(both[0].corners[0].y - both[1].corners[0].y, -3 * scale, 1e-3f);
}

TEST_F(UITest, SliderFollowsThePointerAndReportsChanges) {
  Transform& c = Canvas();
  Slider& s = ui::CreateSlider("Focus", c, {0, 0}, {400, 20}, 0, 10, 2);
  auto& cam = GameObject::Create("Cam").AddComponent<PointerRecorder>();
  // One listener is bound by its registered operation name and the other as a closure; both must
  // hear the same changes.
  s.onValueChanged.AddOperation(&cam, "Value");
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  InputSystem& in = InputSystem::Instance();
  // The 400 wide slider spans pixels 440 to 840, so 740 is 300 / 400 along and gives 7.5 out of
  // 10.
  in.InjectTouchDown(0, {640 + 100, 360});  // three quarters along
  world.Frame();
  EXPECT_NEAR(s.value(), 7.5f, 1e-4f);
  in.InjectTouchMove(0, {640 - 100, 360});
  world.Frame();
  EXPECT_NEAR(s.value(), 2.5f, 1e-4f);
  in.InjectTouchMove(0, {0, 360});  // past the end: clamped
  in.InjectTouchUp(0, {0, 360});
  world.Frame();
  EXPECT_EQ(s.value(), 0.0f);
  // The release at the same place as the last move leaves the value alone and adds no fourth
  // report.
  EXPECT_EQ(seen, (std::vector<float>{7.5f, 2.5f, 0.0f}));
  EXPECT_EQ(TakeLog(), (Log{"Cam:value 7.5", "Cam:value 2.5", "Cam:value 0"}));
  EXPECT_EQ(s.fillRect->anchorMax().x, 0.0f);

  s.SetWholeNumbers(true);
  s.SetValue(3.6f);
  EXPECT_EQ(s.value(), 4.0f);
  EXPECT_NEAR(s.fillRect->anchorMax().x, 0.4f, 1e-6f);
  // The value moves to 9 in silence, so the last one heard is still the 4 rounded from 3.6.
  s.SetValueWithoutNotify(9);
  EXPECT_EQ(seen.back(), 4.0f);
  s.interactable = false;
  // A touch at the middle would set 5 if the slider still listened.
  in.InjectTouchDown(0, {640, 360});
  in.InjectTouchUp(0, {640, 360});
  world.Frame();
  EXPECT_EQ(s.value(), 9.0f);
}

TEST_F(UITest, TextMeshesAreListedForTheDrawer) {
  TextMesh& sign = GameObject::Create("Wrong").AddComponent<TextMesh>();
  sign.text = "WRONG WAY";
  EXPECT_EQ(EventSystem::Instance().textMeshes().size(), 1u);
  sign.gameObject().SetActive(false);
  EXPECT_TRUE(EventSystem::Instance().textMeshes().empty());
}

#include "ui_fixture.h"

#include <cmath>

#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"

using namespace engine;
using namespace engine::testing;

namespace {
void ExpectRect(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}
}  // namespace

TEST_F(UITest, RectanglesFollowAnchorsPivotAndParentsInScreenPixels) {
  Transform& c = Canvas();
  // A bar along the bottom edge, 80 high, 10 px in from each side.
  RectTransform& bar = ui::CreatePanel("Bar", c, {0, 0}, {1, 0}, {0, 50}, {-20, 80});
  ExpectRect(bar.screenRect(), {10, 10, 1260, 80});
  // A corner button in the bar's top-right, pivot at its own top-right.
  RectTransform& btn = ui::CreatePanel("Btn", bar.transform(), {1, 1}, {1, 1}, {-5, -5}, {40, 30});
  btn.SetPivot({1, 1});
  ExpectRect(btn.screenRect(), {1225, 55, 40, 30});
  EXPECT_TRUE(btn.ContainsScreenPoint({1230, 60}));
  EXPECT_FALSE(btn.ContainsScreenPoint({1220, 60}));

  // The window grows: stretched rectangles follow, the anchored position stays.
  ScreenSize::Set(1920, 1080);
  ExpectRect(bar.screenRect(), {10, 10, 1900, 80});
  ExpectRect(btn.screenRect(), {1865, 55, 40, 30});
  EXPECT_EQ(btn.anchoredPosition(), Vector2(-5, -5));

  // Scale and rotation of the Transform apply around the pivot (a shift bar, a needle).
  btn.transform().SetLocalScale({0.5f, 1, 1});
  ExpectRect(btn.screenRect(), {1885, 55, 20, 30});
  btn.transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(btn.ContainsScreenPoint({1900, 60}));
}

TEST_F(UITest, MovingTheTransformMovesTheAnchoredPosition) {
  Transform& c = Canvas();
  RectTransform& panel = ui::CreatePanel("Panel", c, {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 100});
  EXPECT_EQ(panel.transform().position(), Vector3(640, 100, 0));
  panel.transform().SetPosition({700, 150, 0});  // what a tween does
  EXPECT_EQ(panel.anchoredPosition(), Vector2(60, 150));
  panel.SetAnchoredPosition({0, -720});  // a slide-in panel starting a screen below
  EXPECT_NEAR(panel.screenCenter().y, -720, 1e-3f);
}

// A rectangle asked for its place syncs the chain above it first, each level within the rect
// of the object right above it: none for a plain object between two rectangles. Moves made
// at two levels since are both taken in.
TEST_F(UITest, AskedForItsPlaceARectangleSyncsTheWholeChainAboveIt) {
  Transform& c = Canvas();
  RectTransform& outer = ui::CreatePanel("Outer", c, {0, 0}, {1, 1}, {0, 0}, {-200, -100});
  GameObject& plain = GameObject::Create("Plain", &outer.transform());
  RectTransform& inner = ui::CreatePanel("Inner", plain.transform(), {0, 0}, {0, 0}, {10, 20}, {50, 40});
  RectTransform& leaf = ui::CreatePanel("Leaf", inner.transform(), {1, 1}, {1, 1}, {-5, -5}, {10, 10});
  ExpectRect(outer.screenRect(), {100, 50, 1080, 620});
  ExpectRect(inner.screenRect(), {625, 360, 50, 40});
  ExpectRect(leaf.screenRect(), {665, 390, 10, 10});

  outer.transform().SetPosition({700, 400, 0});         // tweens at two levels
  inner.transform().SetLocalPosition({30, 20, 0});
  ExpectRect(leaf.screenRect(), {745, 430, 10, 10});
  EXPECT_EQ(inner.anchoredPosition(), Vector2(30, 20));
  EXPECT_EQ(outer.anchoredPosition(), Vector2(60, 40));
}

TEST_F(UITest, CanvasScalerFitsAReferenceLayoutToTheScreen) {
  Transform& c = Canvas();
  CanvasScaler& s = c.gameObject().AddComponent<CanvasScaler>();
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  s.referenceResolution = {1280, 720};
  RectTransform& corner = ui::CreatePanel("Corner", c, {1, 1}, {1, 1}, {-50, -50}, {100, 100});
  ScreenSize::Set(2560, 1440);
  ExpectRect(corner.screenRect(), {2360, 1240, 200, 200});
  EXPECT_NEAR(s.ComputeScale(1280, 1440), 1.0f, 1e-5f);  // match width
  s.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(s.ComputeScale(2560, 720), 1.4142135f, 1e-4f);
}

TEST_F(UITest, DrawListFollowsSortOrderHierarchyAndGroups) {
  Transform& top = Canvas("Top", 10);
  Transform& c = Canvas("Hud", 0);
  Image& back = ui::CreateImage("Back", c, {0, 0}, {100, 100}, Color{1, 0, 0, 1});
  ui::CreateImage("Front", c, {0, 0}, {50, 50});
  Text& label = ui::CreateText("Speed", back.transform(), "88", {0, 0}, {80, 40}, 32);
  ui::CreateImage("Overlay", top, {0, 0}, {10, 10});
  GameObject& hidden = ui::CreateImage("Hidden", c, {0, 0}, {10, 10}).gameObject();
  hidden.SetActive(false);
  CanvasGroup& fade = back.gameObject().AddComponent<CanvasGroup>();
  fade.alpha = 0.5f;
  Button& pause = ui::CreateButton("Pause", c, "", {0, 0}, {10, 10});
  pause.interactable = false;

  auto items = EventSystem::Instance().CollectDrawList();
  std::vector<std::string> order;
  for (const auto& i : items) order.push_back(i.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Back", "Speed", "Front", "Pause", "Overlay"}));
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
  EXPECT_EQ(items[0].triangles.size(), 6u);
  EXPECT_EQ(items[0].triangles[0].position, Vector2(590, 310));
  EXPECT_EQ(items[1].kind, UIDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "88");
  EXPECT_EQ(items[1].fontSize, 32);
  EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);  // the group fades its children too
  EXPECT_LT(items[3].color.a, 1.0f);        // an unclickable button shows dimmed
  fade.alpha = 0;
  EXPECT_EQ(EventSystem::Instance().CollectDrawList().size(), 3u);
  (void)label;
}

// One layout pass places a whole tree: every rectangle from its parent's size as it is now,
// an object without a rectangle in between giving its children an empty one.
TEST_F(UITest, OneLayoutPassPlacesNestedRectanglesAfterTheScreenChanges) {
  Transform& c = Canvas();
  RectTransform& bar = ui::CreatePanel("Bar", c, {0, 0}, {1, 0}, {0, 50}, {-20, 80});
  RectTransform& right = ui::CreatePanel("Right", bar.transform(), {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& badge = ui::CreatePanel("Badge", right.transform(), {1, 1}, {1, 1}, {-10, -10}, {20, 20});
  GameObject& plain = GameObject::Create("Plain", &c);
  RectTransform& loose = ui::CreatePanel("Loose", plain.transform(), {1, 1}, {1, 1}, {5, 0}, {10, 10});
  EventSystem::Instance().Layout();

  ScreenSize::Set(1920, 1080);
  EventSystem::Instance().Layout();
  // World positions straight from the transforms: nothing re-syncs on the way.
  EXPECT_EQ(bar.transform().position(), Vector3(960, 50, 0));
  EXPECT_EQ(right.transform().position(), Vector3(1435, 50, 0));  // middle of the bar's right half
  EXPECT_EQ(badge.transform().position(), Vector3(1900, 80, 0));  // 10 px in from the top-right corner
  EXPECT_EQ(loose.transform().position(), Vector3(965, 540, 0));  // from the plain object's origin
  EXPECT_EQ(badge.anchoredPosition(), Vector2(-10, -10));
}

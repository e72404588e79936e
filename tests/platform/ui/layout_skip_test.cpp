// A canvas's tree is laid out again only when something the pass reads changed; otherwise the
// pass leaves it alone. Every kind of change must bring a pass back, and a change elsewhere
// must not.
#include "ui_fixture.h"

#include <functional>

#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/selectable.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Lays out and says whether the canvas's tree was skipped (the only canvas there is).
bool Skipped() {
  EventSystem& es = EventSystem::Instance();
  const int64_t before = es.skippedLayouts();
  es.Layout();
  return es.skippedLayouts() > before;
}

}  // namespace

TEST_F(UITest, EveryKindOfChangeInATreeOrAroundItLaysItOutAgain) {
  Transform& c = Canvas();
  RectTransform& panel = ui::CreatePanel("Panel", c, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& flow = panel.gameObject().AddComponent<FlowLayout>();
  Button& a = ui::CreateButton("A", panel.transform(), "A", {0, 0}, {200, 80});
  Button& b = ui::CreateButton("B", panel.transform(), "B", {0, 0}, {200, 80});
  RectTransform& corner = ui::CreatePanel("Corner", c, {1, 1}, {1, 1}, {-60, -60}, {80, 80});
  auto& anchor = corner.gameObject().AddComponent<SafeAnchor>();
  GameObject& loose = GameObject::Create("Loose", &c);  // no rectangle of its own
  GameObject& world3d = GameObject::Create("Prop");     // not in any canvas
  EventSystem::Instance().Layout();

  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"a rectangle moved by its transform (a tween)", [&] { a.transform().SetLocalPosition({5, 5, 0}); }},
      {"a rectangle resized", [&] { b.gameObject().GetComponent<RectTransform>()->SetSizeDelta({220, 80}); }},
      {"an element switched off", [&] { b.gameObject().SetActive(false); }},
      {"an element switched on", [&] { b.gameObject().SetActive(true); }},
      {"a component added", [&] { loose.AddComponent<RectTransform>(); }},
      {"a component disabled", [&] { a.gameObject().GetComponent<Image>()->SetEnabled(false); }},
      {"an element added", [&] { ui::CreateButton("C", panel.transform(), "C", {0, 0}, {200, 80}); }},
      {"siblings reordered", [&] { b.transform().SetAsFirstSibling(); }},
      {"an element destroyed", [&] { GameObject::DestroyImmediate(&b.gameObject()); }},
      {"an element moved in from elsewhere", [&] { world3d.transform().SetParent(&panel.transform(), false); }},
      {"an element moved out", [&] { world3d.transform().SetParent(nullptr, false); }},
      {"a layout's setting written directly", [&] { flow.columns = 2; }},
      {"another layout's setting written directly", [&] { anchor.fitWidth = 900; }},
      {"the layout component disabled", [&] { flow.SetEnabled(false); }},
      {"the screen's size", [&] { ScreenSize::Set(1920, 1080); }},
      {"the canvas's scale", [&] {
         auto& scaler = c.gameObject().AddComponent<CanvasScaler>();
         EventSystem::Instance().Layout();
         scaler.scaleFactor = 2;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    ASSERT_TRUE(Skipped()) << "the tree stood still and was laid out anyway";
    k.apply();
    EXPECT_FALSE(Skipped()) << "the change was missed";
  }

  // A change outside every canvas, or to what the pass does not read, leaves the tree alone.
  world3d.transform().SetLocalPosition({3, 0, 0});
  a.gameObject().GetComponent<Image>()->color = Color{1, 0, 0, 1};
  EXPECT_TRUE(Skipped());
}

TEST_F(UITest, AMovedElementIsPlacedAgainAsAFullPassPlacesItAndOtherCanvasesAreLeftAlone) {
  Transform& hud = Canvas("Hud", 0);
  RectTransform& panel = ui::CreatePanel("Panel", hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel.gameObject().AddComponent<FlowLayout>();
  Button& a = ui::CreateButton("A", panel.transform(), "A", {0, 0}, {200, 80});
  Button& b = ui::CreateButton("B", panel.transform(), "B", {0, 0}, {200, 80});
  Transform& effects = Canvas("Effects", 1);
  RectTransform& streak = ui::CreatePanel("Streak", effects, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  EventSystem& es = EventSystem::Instance();
  es.Layout();
  const Vector3 placedA = a.transform().position(), placedB = b.transform().position();

  // The effects canvas changes every frame; the interface's own tree stands still.
  const int64_t before = es.skippedLayouts();
  for (int frame = 1; frame <= 3; ++frame) {
    streak.SetAnchoredPosition({static_cast<float>(frame), 0});
    es.Layout();
  }
  EXPECT_EQ(es.skippedLayouts() - before, 3);
  EXPECT_EQ(streak.transform().position(), Vector3(643, 360, 0));

  // Something moves a laid-out button: the next pass puts it back in its row, as before.
  a.transform().SetLocalPosition({400, 300, 0});
  b.transform().SetAsFirstSibling();
  es.Layout();
  EXPECT_EQ(b.transform().position(), placedA);
  EXPECT_EQ(a.transform().position(), placedB);
}

// Elements that only moved, turned or scaled are placed again down their branch alone, unless
// a layout component reads those placements; either way they end where a whole pass puts them.
TEST_F(UITest, MovedElementsArePlacedDownTheirBranchUnlessALayoutReadsThePlacement) {
  Transform& c = Canvas();
  RectTransform& gauge = ui::CreatePanel("Gauge", c, {0.5f, 0}, {0.5f, 0}, {0, 90}, {220, 150});
  gauge.gameObject().AddComponent<UprightPlacement>();
  RectTransform& needle = ui::CreatePanel("Needle", gauge.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {6, 60});
  RectTransform& bar = ui::CreatePanel("Bar", gauge.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {200, 10});
  RectTransform& row = ui::CreatePanel("Row", c, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  row.gameObject().AddComponent<FlowLayout>();
  Button& inRow = ui::CreateButton("InRow", row.transform(), "A", {0, 0}, {200, 80});
  RectTransform& holder = ui::CreatePanel("Holder", c, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& corner = ui::CreatePanel("Corner", holder.transform(), {1, 1}, {1, 1}, {-60, -60}, {80, 80});
  corner.gameObject().AddComponent<SafeAnchor>();
  EventSystem& es = EventSystem::Instance();
  es.Layout();

  enum class Pass { Branch, Whole };
  struct Case {
    const char* change;
    std::function<void()> apply;
    Pass expected;
  };
  const Case cases[] = {
      {"a needle turned", [&] { needle.transform().SetLocalEulerAngles({0, 0, 30}); }, Pass::Branch},
      {"a bar scaled under a hook that reads no children", [&] { bar.transform().SetLocalScale({0.4f, 1, 1}); }, Pass::Branch},
      {"an element moved by its transform", [&] { needle.transform().SetLocalPosition({3, 4, 0}); }, Pass::Branch},
      {"an element given a new anchored position", [&] { bar.SetAnchoredPosition({5, 60}); }, Pass::Branch},
      {"a button in a flowing row turned", [&] { inRow.transform().SetLocalEulerAngles({0, 0, 10}); }, Pass::Whole},
      {"a panel holding an anchored corner scaled", [&] { holder.transform().SetLocalScale({0.9f, 0.9f, 1}); }, Pass::Whole},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    es.Layout();
    const int64_t branches = es.branchLayouts(), skipped = es.skippedLayouts();
    k.apply();
    es.Layout();
    EXPECT_EQ(es.branchLayouts() - branches, k.expected == Pass::Branch ? 1 : 0);
    EXPECT_EQ(es.skippedLayouts(), skipped);
  }

  // The move was taken as the element's new place: the anchors carry it when the parent
  // grows, as after a whole pass.
  gauge.SetSizeDelta({300, 150});
  es.Layout();
  EXPECT_EQ(needle.anchoredPosition(), Vector2(3, 4));
  EXPECT_EQ(needle.transform().localPosition(), Vector3(3, 4, 0));

  // A whole pass over what the branch passes left changes nothing.
  es.checkSkippedLayouts = true;
  needle.transform().SetLocalEulerAngles({0, 0, 45});
  es.Layout();
  EXPECT_EQ(es.missedLayoutChanges(), 0);
}

// Hit tests keep each canvas's element list while its make-up stands still: moves, a
// raycastTarget switched and a canvas group closed, all written directly, still count at once.
TEST_F(UITest, AKeptHitListSeesMovesAndSwitchesWrittenDirectly) {
  Transform& c = Canvas();
  GameObject& a = Box("A", c, 300, 300);
  GameObject& b = Box("B", c, 300, 300);  // over A
  EventSystem& es = EventSystem::Instance();
  EXPECT_EQ(es.RaycastTopmost({300, 300}), &b);
  b.transform().SetLocalPosition({-140, -60, 0});  // to (500, 300)
  EXPECT_EQ(es.RaycastTopmost({300, 300}), &a);
  EXPECT_EQ(es.RaycastTopmost({500, 300}), &b);
  b.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(es.RaycastTopmost({500, 300}), nullptr);
  auto& group = a.AddComponent<CanvasGroup>();
  EXPECT_EQ(es.RaycastTopmost({300, 300}), &a);
  group.blocksRaycasts = false;
  EXPECT_EQ(es.RaycastTopmost({300, 300}), nullptr);
  group.blocksRaycasts = true;
  group.alpha = 0;
  EXPECT_EQ(es.RaycastTopmost({300, 300}), nullptr);
  group.alpha = 1;
  // A nested canvas that starts drawing on its own above everything takes its branch along.
  Transform& nested = ui::CreatePanel("Nested", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).transform();
  GameObject& top = Box("Top", nested, 300, 300);
  auto& inner = nested.gameObject().AddComponent<engine::Canvas>();
  inner.sortingOrder = 5;
  EXPECT_EQ(es.RaycastTopmost({300, 300}), &top);
  c.gameObject().GetComponent<engine::Canvas>()->sortingOrder = 10;
  EXPECT_EQ(es.RaycastTopmost({300, 300}), &top);  // still drawn inside the outer canvas, last
  inner.overrideSorting = true;
  EXPECT_EQ(es.RaycastTopmost({300, 300}), &a);  // now drawn on its own, under the outer one
}

// Hit tests first ask a kept screen box of each element; it must never turn away a point the
// element's own test takes: turned, scaled, tilted out of the screen and moved by its parent,
// probed along and just across its edges.
TEST_F(UITest, AnElementIsHitRightUpToItsEdgesHoweverItIsPlaced) {
  Transform& c = Canvas();
  Transform& holder = ui::CreatePanel("Holder", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).transform();
  GameObject& box = Box("Box", holder, 400, 300, 160, 60);
  const RectTransform& rt = *box.GetComponent<RectTransform>();
  EventSystem& es = EventSystem::Instance();
  struct Pose {
    const char* what;
    Quaternion turn;
    Vector3 scale;
    Vector3 holderAt;
  };
  const Pose poses[] = {
      {"as made", Quaternion::identity(), {1, 1, 1}, {0, 0, 0}},
      {"turned in the screen", Quaternion::Euler(0, 0, 33), {1, 1, 1}, {0, 0, 0}},
      {"scaled and mirrored", Quaternion::Euler(0, 0, -71), {1.7f, -0.6f, 1}, {0, 0, 0}},
      {"tilted out of the screen", Quaternion::Euler(55, 0, 20), {1, 1, 1}, {0, 0, 0}},
      {"parent moved", Quaternion::Euler(0, 0, 33), {1, 1, 1}, {150, -40, 0}},
  };
  int hits = 0;
  for (const Pose& pose : poses) {
    box.transform().SetLocalRotation(pose.turn);
    box.transform().SetLocalScale(pose.scale);
    holder.SetLocalPosition(pose.holderAt);
    es.Layout();
    for (float y = 180; y <= 420; y += 0.5f)
      for (float x = 250; x <= 700; x += 2.5f) {
        const Vector2 p{x, y};
        const bool inside = rt.ContainsScreenPoint(p, false);
        hits += inside;
        ASSERT_EQ(es.RaycastTopmost(p), inside ? &box : nullptr) << pose.what << " at " << x << ", " << y;
      }
  }
  EXPECT_GT(hits, 0);
}

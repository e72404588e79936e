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

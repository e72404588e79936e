// The layout pass's helpers: the free space around reserved ad boxes, a flow of buttons
// placed clear of them, corner anchors inside the safe area, the left-handed mirror and the
// rail that parks sliding panels off every screen.
#include "ui_fixture.h"

#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/free_space.h"
#include "platform/ui/mirrored_layout.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/slide_rail.h"

using namespace engine;
using namespace engine::testing;

namespace {

class ScreenFit : public UITest {
 protected:
  ~ScreenFit() override { ScreenSize::Set(1280, 720); }
  void ReserveTop(float w, float h, bool onScreen = true) {
    ScreenCover::Instance().SetSource("ads", [w, h, onScreen](int sw, int sh, std::vector<CoverBox>& out) {
      out.push_back({"the banner ad", {(static_cast<float>(sw) - w) / 2, static_cast<float>(sh) - h, w, h}, onScreen});
    });
  }
  static Rect ScreenRectOf(GameObject& o) { return o.GetComponent<RectTransform>()->screenRect(); }
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.01f && inner.xMax() <= outer.xMax() + 0.01f &&
           inner.yMin() >= outer.yMin() - 0.01f && inner.yMax() <= outer.yMax() + 0.01f;
  }
};

TEST(FreeSpace, StripsBesideATakenBoxAreEachClearOfIt) {
  const Rect area{0, 0, 100, 100};
  const Rect taken{30, 60, 40, 40};  // top centre
  std::vector<Rect> free = FreeRects(area, {taken});
  ASSERT_EQ(free.size(), 3u);  // left, right and below; nothing above the top edge
  for (const Rect& f : free) EXPECT_FALSE(Overlaps(f, taken)) << f.ToString();
  EXPECT_EQ(FreeRects(area, {}).size(), 1u);
  EXPECT_FALSE(Overlaps(Rect{0, 0, 10, 10}, Rect{10, 0, 10, 10}));  // touching edges share no area
}

TEST_F(ScreenFit, AFlowOfButtonsStaysInTheSafeAreaAndOutOfAReservedBannerOnEveryShape) {
  for (auto [w, h] : {std::pair{1280, 720}, {720, 1280}, {2400, 1080}}) {
    World fresh;
    ASSERT_TRUE(ScreenSize::Set(w, h));
    ReserveTop(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.6f);  // a deep box at the top
    Transform& c = Canvas();
    GameObject& panel = ui::CreatePanel("Panel", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
    panel.AddComponent<FlowLayout>().maxColumns = 3;
    std::vector<GameObject*> buttons;
    for (const char* name : {"A", "B", "C", "D"})
      buttons.push_back(&ui::CreateButton(name, panel.transform(), name, {0, 0}, {260, 64}).gameObject());
    EventSystem::Instance().Layout();
    const Rect safe = SafeAreaRect(w, h);
    const Rect banner = ScreenCover::Instance().Boxes().front().rect;
    for (size_t i = 0; i < buttons.size(); ++i) {
      Rect r = ScreenRectOf(*buttons[i]);
      EXPECT_TRUE(Inside(r, safe)) << w << "x" << h << " " << r.ToString();
      EXPECT_FALSE(Overlaps(r, banner)) << w << "x" << h << " " << r.ToString();
      for (size_t j = i + 1; j < buttons.size(); ++j) EXPECT_FALSE(Overlaps(r, ScreenRectOf(*buttons[j])));
      EXPECT_TRUE(EventSystem::Instance().CanPress(*buttons[i])) << w << "x" << h;
    }
  }
}

// A panel's title wider than the free part beside a medium rectangle shrinks on its own row,
// so it is neither cut off at the screen's edge nor hidden under the ad; its buttons keep
// the size the free part allows them.
TEST_F(ScreenFit, ATitleWiderThanTheFreePartShrinksOnItsOwnRow) {
  ScreenCover::Instance().SetSource("ads", [](int, int, std::vector<CoverBox>& out) {
    out.push_back({"the medium rectangle", {340, 220, 600, 500}, true});
  });
  Transform& c = Canvas();
  GameObject& panel = ui::CreatePanel("Panel", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  panel.AddComponent<FlowLayout>();
  Text& title = ui::CreateLabel("Title", panel.transform(), "LEVEL COMPLETE", {0, 220}, {640, 90}, 64);
  GameObject& next = ui::CreateButton("Next", panel.transform(), "NEXT", {0, 0}, {260, 64}).gameObject();
  EventSystem::Instance().Layout();
  const Rect ad = ScreenCover::Instance().Boxes().front().rect;
  const Rect screen{0, 0, 1280, 720};
  Rect t = ScreenRectOf(title.gameObject());
  EXPECT_TRUE(Inside(t, screen)) << t.ToString();
  EXPECT_FALSE(Overlaps(t, ad)) << t.ToString();
  EXPECT_LT(title.transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(next.transform().localScale().x, 1.0f) << "the button is not shrunk for the title";
  EXPECT_FALSE(Overlaps(t, ScreenRectOf(next)));
}

TEST_F(ScreenFit, ATouchOnABannerBelongsToTheAdAndAScriptedPressSaysWhatCoversTheButton) {
  Transform& c = Canvas();
  GameObject& play = ui::CreateButton("Play", c, "PLAY", {0, 330}, {200, 60}).gameObject();  // under the top edge
  int clicks = 0;
  play.GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  ReserveTop(640, 100);
  Tap(0, {640, 690});
  EXPECT_EQ(clicks, 0);
  UIActionResult r = EventSystem::Instance().Click(play);
  EXPECT_EQ(r.reason, "'Canvas/Play' is covered by the banner ad");
  // Wanted but not yet loaded: the place is kept free, the touch goes through.
  ReserveTop(640, 100, /*onScreen=*/false);
  Tap(0, {640, 690});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenFit, CornerAnchorsKeepInsideTheSafeAreaShrinkWhenNarrowAndStepBelowABanner) {
  ASSERT_TRUE(ScreenSize::Set(2400, 1080));  // wider than 2:1: a notch on the left
  Transform& c = Canvas();
  GameObject& back = ui::CreateButton("Back", c, "BACK", {}, {200, 80}).gameObject();
  back.GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {110, -50}, {200, 80});
  back.AddComponent<SafeAnchor>().fitWidth = 1000;
  EventSystem::Instance().Layout();
  const Rect safe = SafeAreaRect(2400, 1080);
  EXPECT_NEAR(ScreenRectOf(back).xMin(), safe.xMin() + 10, 0.01f);
  EXPECT_NEAR(ScreenRectOf(back).yMax(), safe.yMax() - 10, 0.01f);

  ASSERT_TRUE(ScreenSize::Set(500, 900));  // narrower than fitWidth: shrinks about its corner
  EventSystem::Instance().Layout();
  const Rect narrow = SafeAreaRect(500, 900);
  const float k = narrow.width / 1000;
  EXPECT_NEAR(ScreenRectOf(back).width, 200 * k, 0.01f);
  EXPECT_NEAR(ScreenRectOf(back).xMin(), narrow.xMin() + 10 * k, 0.01f);

  ReserveTop(480, 120);
  EventSystem::Instance().Layout();
  EXPECT_NEAR(ScreenRectOf(back).yMax(), 900 - 120 - 8 - 10 * k, 0.01f);  // below the banner, with a gap
}

TEST_F(ScreenFit, TheMirrorSwapsSidesAndPutsThemBack) {
  Transform& c = Canvas();
  GameObject& controls = ui::CreatePanel("Controls", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  auto& mirror = controls.AddComponent<MirroredLayout>();
  GameObject& gas = ui::CreateImage("Gas", controls.transform(), {}, {100, 100}).gameObject();
  gas.GetComponent<RectTransform>()->Set({1, 0}, {1, 0}, {-80, 80}, {100, 100});
  EventSystem::Instance().Layout();
  EXPECT_NEAR(ScreenRectOf(gas).center().x, 1200, 0.01f);
  mirror.mirrored = true;
  EventSystem::Instance().Layout();
  EXPECT_NEAR(ScreenRectOf(gas).center().x, 80, 0.01f);
  EventSystem::Instance().Layout();  // once only
  EXPECT_NEAR(ScreenRectOf(gas).center().x, 80, 0.01f);
  mirror.mirrored = false;
  EventSystem::Instance().Layout();
  EXPECT_NEAR(ScreenRectOf(gas).center().x, 1200, 0.01f);
}

TEST_F(ScreenFit, AParkedSlidingPanelIsOffEveryScreenAndCoversItWhenIn) {
  for (auto [w, h] : {std::pair{1280, 720}, {720, 1280}}) {
    World fresh;
    ASSERT_TRUE(ScreenSize::Set(w, h));
    engine::Canvas& canvas = ui::CreateCanvas("Canvas");
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithShorterSide;
    GameObject& holder = ui::CreatePanel("Holder", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {}).gameObject();
    holder.AddComponent<SlideRail>().offScreenAt = 10;
    GameObject& panel = ui::CreatePanel("Panel", holder.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {10, 10}).gameObject();
    EventSystem::Instance().Layout();
    const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    EXPECT_FALSE(Overlaps(ScreenRectOf(panel), screen)) << w << "x" << h << " " << ScreenRectOf(panel).ToString();
    panel.transform().SetLocalPosition({0, 0, 0});
    EventSystem::Instance().Layout();
    EXPECT_TRUE(Inside(screen, ScreenRectOf(panel))) << w << "x" << h << " " << ScreenRectOf(panel).ToString();
  }
}

// A run of buttons wraps into rows of the columns it is given, and never ends on one
// button alone below full rows of three or more: the last two rows share what is left.
TEST_F(ScreenFit, ARunOfButtonsEndsOnNoLoneButton) {
  struct Case {
    int buttons, columns;
    std::vector<int> rows;
  };
  for (const Case& k : std::vector<Case>{{10, 3, {3, 3, 2, 2}}, {4, 3, {2, 2}}, {5, 4, {3, 2}}, {6, 3, {3, 3}},
                                         {5, 2, {2, 2, 1}}, {1, 3, {1}}}) {
    World fresh;
    Transform& c = Canvas();
    GameObject& panel = ui::CreatePanel("Panel", c, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
    auto& flow = panel.AddComponent<FlowLayout>();
    flow.columns = k.columns;
    flow.spacing = {8, 8};
    std::vector<GameObject*> buttons;
    for (int i = 0; i < k.buttons; ++i) {
      const std::string name(1, static_cast<char>('A' + i));
      buttons.push_back(&ui::CreateButton(name, panel.transform(), name, {0, 0}, {100, 40}).gameObject());
    }
    EventSystem::Instance().Layout();
    std::vector<int> rows;
    float rowY = 0;
    for (GameObject* b : buttons) {
      const float y = ScreenRectOf(*b).y;
      if (rows.empty() || std::fabs(y - rowY) > 1) rows.push_back(0);
      rowY = y;
      ++rows.back();
    }
    EXPECT_EQ(rows, k.rows) << k.buttons << " buttons in " << k.columns << " columns";
  }
}

}  // namespace

// Every scene laid out on four screen shapes, right- and left-handed: each button a player
// can see lies fully on the screen, over no other button and off every ad placement the
// scene can show. Each screen of a scene is looked at: the scene as it starts, then each of
// its panels with buttons opened over it in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/sdk/ad_placements.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/free_space.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_rail.h"
#include "menus/hud_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "race/flow_world.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "scenes/level_grid_tile.h"
#include "scenes/build_list.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Rect;

struct ScreenShape {
  int width, height;
};
constexpr ScreenShape kShapes[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {720, 1280}};

// The ads a screen can have on it: the menus show the banner; the race shows none while
// racing and the medium rectangle over its pause and result panels (the banner is kept free
// there too, in case it is still wanted).
enum class Ads { None, Banner, BannerAndRectangle };

bool IsRace(const std::string& scene) { return scene == "4_Gamplay" || scene == "Gameplay"; }

class ScreenLayout : public testing::FlowWorld {
 protected:
  ScreenLayout() { world.SetBuildList(BuildList()); }
  ~ScreenLayout() override { engine::ScreenSize::Set(1280, 720); }

  // Only the ads this screen shows: not one another screen left showing when the test
  // jumped straight here (the networks' own source).
  void Reserve(Ads ads) {
    engine::ScreenCover::Instance().SetSource("ads", nullptr);
    engine::ScreenCover::Instance().SetSource("test ads", [ads](int w, int h, std::vector<engine::CoverBox>& out) {
      if (ads == Ads::None) return;
      // Reserved, not drawn: the layout keeps clear of them, touches still reach the buttons.
      out.push_back({"the banner ad", engine::PlacementRect(engine::AdSize::Banner, engine::AdPosition::Top, w, h), false});
      if (ads == Ads::BannerAndRectangle)
        out.push_back({"the medium rectangle ad",
                       engine::PlacementRect(engine::AdSize::MediumRectangle, engine::AdPosition::Top, w, h), false});
    });
  }

  // The player's HUD settings: left-handed with the largest controls, or as installed.
  static void LeftHanded(bool on) {
    engine::PlayerPrefs::SetInt(HudPrefs::kLeftHandedKey, on ? 1 : 0);
    engine::PlayerPrefs::SetInt(HudPrefs::kButtonSizeKey, on ? 130 : HudPrefs::kDefaultSize);
  }

  // The buttons a finger could find now: active, and the topmost thing at their centre.
  std::vector<GameObject*> VisibleButtons() {
    auto& events = engine::EventSystem::Instance();
    std::vector<GameObject*> out;
    for (GameObject* o : world.AllObjects()) {
      if (!o->activeInHierarchy() || !o->GetComponent<engine::Selectable>()) continue;
      // Parked wholly off the screen (a panel waiting to slide in): out of sight.
      if (!engine::Overlaps(o->GetComponent<engine::RectTransform>()->screenRect(), Screen())) continue;
      GameObject* hit = nullptr;
      engine::UIActionResult r = events.CanPress(*o, &hit);
      // Under a panel drawn over it: out of sight, not a fault. Anything else is one.
      if (!r && r.reason.find(" is covered by '") != std::string::npos) continue;
      if (!r && r.reason.find("canvas group") != std::string::npos) continue;
      out.push_back(o);
    }
    return out;
  }

  static Rect Screen() {
    return {0, 0, static_cast<float>(engine::ScreenSize::width()), static_cast<float>(engine::ScreenSize::height())};
  }

  // Every fault on the screen as it is now, one line each.
  std::vector<std::string> Faults(const std::string& where) {
    auto& events = engine::EventSystem::Instance();
    events.Layout();
    const Rect screen = Screen();
    std::vector<std::string> faults;
    std::vector<GameObject*> buttons = VisibleButtons();
    // No screen strands a player: each has something to press (the start-up and loading
    // screens lead on by themselves).
    const std::string scene = world.activeScene().name();
    // The level grids' tiles are scene objects a finger touches, not interface buttons.
    const bool ownButtons = scene != "Startup" && scene != "Loading Screen" && scene != "menu" && scene != "playscreen";
    if (buttons.empty() && ownButtons) faults.push_back(where + ": no button to press");
    const std::vector<engine::CoverBox> ads = engine::ScreenCover::Instance().Boxes();
    constexpr float kSlack = 0.5f;  // rounding of a pixel's half
    for (size_t i = 0; i < buttons.size(); ++i) {
      GameObject& b = *buttons[i];
      const std::string name = where + ": '" + world.PathOf(b) + "'";
      if (engine::UIActionResult r = events.CanPress(b); !r) faults.push_back(name + ": " + r.reason);
      Rect r = b.GetComponent<engine::RectTransform>()->screenRect();
      if (r.xMin() < -kSlack || r.yMin() < -kSlack || r.xMax() > screen.xMax() + kSlack || r.yMax() > screen.yMax() + kSlack)
        faults.push_back(name + " " + r.ToString() + " is not fully on screen");
      Rect inner{r.x + kSlack, r.y + kSlack, r.width - 2 * kSlack, r.height - 2 * kSlack};
      for (const engine::CoverBox& ad : ads)
        if (engine::Overlaps(inner, ad.rect)) faults.push_back(name + " " + r.ToString() + " overlaps " + ad.name);
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        Rect other = buttons[j]->GetComponent<engine::RectTransform>()->screenRect();
        if (engine::Overlaps(inner, other))
          faults.push_back(name + " " + r.ToString() + " overlaps '" + world.PathOf(*buttons[j]) + "' " + other.ToString());
      }
    }
    return faults;
  }

  // The panels of a scene that hold buttons and are closed as it starts: full-screen
  // children of its root canvases.
  std::vector<GameObject*> ClosedPanels() {
    std::vector<GameObject*> out;
    for (GameObject* o : world.AllObjects()) {
      if (o->activeSelf() || o->destroyed()) continue;
      engine::Transform* parent = o->transform().parent();
      if (!parent || !parent->gameObject().activeInHierarchy()) continue;
      auto* canvas = parent->gameObject().GetComponent<engine::Canvas>();
      if (!canvas || !canvas->isRootCanvas()) continue;
      if (o->GetComponentInChildren<engine::Selectable>(true)) out.push_back(o);
    }
    return out;
  }
};

TEST_F(ScreenLayout, EveryVisibleButtonIsOnScreenClearOfOtherButtonsAndOfTheAds) {
  std::vector<std::string> scenes;
  for (const auto& entry : BuildList()) scenes.push_back(entry.name);
  for (const ScreenShape& shape : kShapes) {
    for (bool mirrored : {false, true}) {
      for (const std::string& scene : scenes) {
        ASSERT_TRUE(engine::ScreenSize::Set(shape.width, shape.height));
        const std::string where = scene + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                  (mirrored ? " left-handed, controls at 130%" : "");
        LeftHanded(mirrored);
        world.LoadScene(scene);
        world.Frame();
        ASSERT_EQ(world.activeScene().name(), scene) << where;
        // A few frames for the scene's start-up steps (the race's HUD comes up after its
        // countdown is over, at 4.7 s).
        // A full-screen ad the scene asks for holds it: the player closes each one.
        const int frames = IsRace(scene) ? 5 * 60 : 3;
        for (int i = 0; i < frames && world.activeScene().name() == scene; ++i) {
          if (auto* ad = world.FindService<engine::FullScreenAdPresenter>(); ad && ad->showing()) ad->Close();
          world.Frame();
        }
        if (world.activeScene().name() != scene) continue;  // a screen that leads on by itself
        Reserve(IsRace(scene) ? Ads::None : Ads::Banner);
        for (const std::string& f : Faults(where)) ADD_FAILURE() << f;
        if (scene == "4_Gamplay") {  // gas under the right thumb, or the left one left-handed
          GameObject* gas = world.FindPath("ControllerButtons/Gas", true);
          ASSERT_NE(gas, nullptr);
          const float x = gas->GetComponent<engine::RectTransform>()->screenCenter().x;
          EXPECT_EQ(x < static_cast<float>(shape.width) / 2, mirrored) << where << ": gas at x " << x;
        }

        Reserve(IsRace(scene) ? Ads::BannerAndRectangle : Ads::Banner);
        for (GameObject* panel : ClosedPanels()) {
          panel->SetActive(true);
          for (const std::string& f : Faults(where + ", " + panel->name() + " open")) ADD_FAILURE() << f;
          if (!panel->destroyed()) panel->SetActive(false);
        }
        // Panels that slide in: at rest on the screen.
        for (GameObject* o : world.AllObjects()) {
          if (!o->GetComponent<engine::SlideRail>() || !o->activeInHierarchy()) continue;
          for (engine::Transform* panel : o->transform().children()) {
            if (!panel->gameObject().GetComponentInChildren<engine::Selectable>()) continue;
            const engine::Vector3 parked = panel->localPosition();
            panel->SetLocalPosition({0, 0, parked.z});
            for (const std::string& f : Faults(where + ", " + panel->gameObject().name() + " slid in")) ADD_FAILURE() << f;
            panel->SetLocalPosition(parked);
          }
        }
        engine::ScreenCover::Instance().SetSource("test ads", nullptr);
      }
    }
  }
}

// The 8-tile grid's tiles are scene objects a finger touches: once they have flown in, each
// lies wholly on the screen whatever its shape.
TEST_F(ScreenLayout, EveryLevelGridTileIsOnScreenOnceInPlace) {
  for (const ScreenShape& shape : kShapes) {
    ASSERT_TRUE(engine::ScreenSize::Set(shape.width, shape.height));
    world.LoadScene("menu");
    world.RunFor(4);
    const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr) << where;
    int tiles = 0;
    for (GameObject* o : world.AllObjects()) {
      if (!o->GetComponent<LevelGridTile>() || !o->activeInHierarchy()) continue;
      ++tiles;
      const engine::Vector3 size = o->GetComponent<engine::BoxCollider>()->size;
      const engine::Vector3 half = size * 0.5f;
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
          engine::Vector3 corner = o->transform().TransformPoint({sx * half.x, sy * half.y, 0});
          engine::Vector3 p = camera->WorldToScreenPoint(corner);
          EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(shape.width) && p.y <= static_cast<float>(shape.height))
              << where << ": tile '" << o->name() << "' corner at " << p.x << ", " << p.y;
        }
    }
    EXPECT_EQ(tiles, 8) << where;
  }
}

}  // namespace
}  // namespace game

// The garage's stat bars on the real scene: they follow the bike on display, and each bike's
// clear strength fills its bar.
#include <gtest/gtest.h>

#include "menus/bike_stat_bars.h"
#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/bike_table.h"
#include "race/flow_world.h"
#include "scenes/garage_scene.h"

namespace game {
namespace {

using engine::GameObject;

class GarageStats : public testing::FlowWorld {
 protected:
  GarageStats() {
    auto empty = [](engine::Scene&) { GameObject::Create("SceneRoot"); };
    world.SetBuildList({{"Startup", empty}, {"0_MainMenu", empty}, {"Garage", BuildGarageScene}});
    world.LoadScene("Garage");
    world.Frame();
    g = world.Find("GarageController")->GetComponent<garagescript>();
    stats = world.FindPath("BikeStats", true)->GetComponent<BikeStatBars>();
  }
  garagescript* g = nullptr;
  BikeStatBars* stats = nullptr;
};

TEST_F(GarageStats, TheBarsFollowTheBikeOnDisplayAndShowEachBikesStrength) {
  ASSERT_NE(stats, nullptr);
  // The stat each bike is best at (top speed, acceleration, handling, braking, kick reach).
  struct Case {
    int bike;
    int best;
    const char* name;
  };
  for (const Case c : {Case{1, -1, "Roadster"}, Case{2, 1, "Sprinter"}, Case{3, 2, "Scrambler"}, Case{4, 0, "Arrow"}}) {
    SCOPED_TRACE(c.name);
    while (g->ShownBike() < c.bike) {
      g->rightarrow();
      world.RunFor(garagescript::kArrowDebounceSeconds + 0.05);
    }
    world.Frame();
    ASSERT_EQ(g->ShownBike(), c.bike);
    EXPECT_EQ(stats->title->text.rfind(c.name, 0), 0u) << stats->title->text;
    for (int i = 0; i < BikeStatBars::kStats; ++i) {
      const float fill = stats->bars[static_cast<size_t>(i)]->fillAmount();
      EXPECT_FLOAT_EQ(fill, BikeStatBars::FillOf(engine::Bikes(), c.bike, i));
      EXPECT_GE(fill, 0.25f);
      if (i == c.best) {
        EXPECT_FLOAT_EQ(fill, 1.0f) << BikeStatBars::kStatNames[static_cast<size_t>(i)];
      }
    }
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// One of the three show cameras is on each time the garage opens.
TEST_F(GarageStats, OneOfTheShowCamerasIsOn) {
  GameObject* cams = world.FindPath("GarageCams", true);
  ASSERT_NE(cams, nullptr);
  int on = 0;
  for (engine::Transform* c : cams->transform().children()) on += c->gameObject().activeSelf();
  EXPECT_EQ(on, 1);
}

}  // namespace
}  // namespace game

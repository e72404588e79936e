// Putting the riders' components on a race scene's objects.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/touch_button.h"
#include "riders/bike_ui.h"
#include "riders/change_drag.h"
#include "riders/controller_bike_ravo.h"
#include "riders/handle_rotate.h"
#include "riders/kick_controller.h"
#include "riders/particlescript.h"
#include "riders/rider_scene_setup.h"
#include "riders/riders_fixture.h"
#include "riders/start_cam.h"

namespace game::testing {
namespace {

using engine::GameObject;

class RiderSceneSetupTest : public RidersTest {
 protected:
  // Two bikes (the second with its own exhaust), the controls with one kick pair, a
  // speedometer and the intro cameras.
  void BuildScene() {
    Build([&] {
      for (int i = 0; i < 2; ++i) {
        GameObject& bike = MakeBike("Bike" + std::to_string(i + 1));
        GameObject& model = GameObject::Create("Model", &bike.transform());
        // The handlebar sits one level below the model, so the setup has to find it deeper than
        // among the bike's own children.
        GameObject::Create("Handlebar", &model.transform());
        parts.bikes.push_back(&bike);
      }
      GameObject& pipe = GameObject::Create("Pipe", &parts.bikes[1]->transform());
      pipe.AddComponent<engine::ParticleSystem>();
      // This list runs parallel to parts.bikes: the null in slot 0 says the first bike has no
      // exhaust, and the pipe in slot 1 belongs to the second.
      parts.exhausts = {nullptr, &pipe};

      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      parts.controls = &engine::ui::CreatePanel("ControllerButtons", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
      float x = -400;
      for (const char* role : {"Gas", "Brake", "Left", "Right", "KickL", "KickR"}) {
        // x grows before it is used, so the six buttons land at -280, -160, -40, 80, 200 and 320.
        GameObject& b = engine::ui::CreateImage(role, parts.controls->transform(), {x += 120, -200}, {100, 100}).gameObject();
        // Only KickL and KickR start with K, so the list holds one pair, left before right.
        if (role[0] == 'K') parts.kickButtons.push_back(&b);
      }
      GameObject& gauge = engine::ui::CreatePanel("BikeUI", parts.controls->transform(), {1, 0}, {1, 0}, {-150, 200},
                                                  {220, 140}).gameObject();
      // The needle is a child of the dial, while the bar and the two texts hang directly under the
      // gauge.
      engine::ui::CreateImage("Needle", engine::ui::CreateImage("Dial", gauge.transform(), {0, 0}, {10, 10}).transform(),
                              {0, 0}, {6, 60});
      engine::ui::CreateImage("ShiftBar", gauge.transform(), {0, -85}, {200, 12});
      engine::ui::CreateText("Speed", gauge.transform(), "0", {0, -20}, {120, 50});
      engine::ui::CreateText("Gear", gauge.transform(), "N", {0, 30}, {60, 40});
      parts.speedometers = {&gauge};

      parts.introCameras = &GameObject::Create("StartCam");
      // Attaching inside the build callback lets the new components start in the same first frame
      // as the rest of the scene.
      AttachRiderComponents(parts);
      AttachRiderComponents(parts);  // a second call changes nothing
    });
  }
  // Looks among the controls by name and dereferences the result, so the name must be one that
  // BuildScene created.
  GameObject& Controls(const char* name) { return parts.controls->transform().Find(name)->gameObject(); }
  RiderSceneParts parts;
};

TEST_F(RiderSceneSetupTest, EveryPieceGetsItsComponentOnce) {
  BuildScene();
  for (const char* role : {"Gas", "Brake", "Left", "Right"}) {
    auto buttons = Controls(role).GetComponents<Controller_bike_ravo>();
    // This has to be an ASSERT, because the next line indexes the list and an empty one would be
    // read out of bounds.
    ASSERT_EQ(buttons.size(), 1u) << role;
    // Each driving button holds the whole bike list, not just one bike.
    EXPECT_EQ(buttons[0]->PLAYER, parts.bikes);
  }
  // Only the two steering buttons get a TouchButton; the gas check below stands for the pedals.
  EXPECT_EQ(Controls("Left").GetComponents<engine::TouchButton>().size(), 1u);
  EXPECT_EQ(Controls("Right").GetComponents<engine::TouchButton>().size(), 1u);
  EXPECT_EQ(Controls("Gas").GetComponent<engine::TouchButton>(), nullptr);
  ASSERT_EQ(parts.controls->GetComponents<KickController>().size(), 1u);
  // The order must survive too, since the kick controller picks its pair by index.
  EXPECT_EQ(parts.controls->GetComponent<KickController>()->controls, parts.kickButtons);

  auto dashboards = parts.speedometers[0]->GetComponents<BikeUI>();
  ASSERT_EQ(dashboards.size(), 1u);
  // These four references were found by object name, so renaming a gauge piece in the scene would
  // leave one of them null.
  EXPECT_NE(dashboards[0]->bikeUI.tachometerNeedle, nullptr);
  EXPECT_NE(dashboards[0]->bikeUI.barShiftGUI, nullptr);
  EXPECT_NE(dashboards[0]->bikeUI.speedText, nullptr);
  EXPECT_NE(dashboards[0]->bikeUI.GearText, nullptr);

  for (GameObject* bike : parts.bikes) {
    // Adds the bike's name to a failure, which would otherwise not tell which pass of the loop it
    // came from.
    SCOPED_TRACE(bike->name());
    EXPECT_EQ(bike->GetComponents<ChangeDrag>().size(), 1u);
    EXPECT_EQ(bike->transform().Find("Model/Handlebar")->gameObject().GetComponents<HandleRotate>().size(), 1u);
  }
  // The first bike had no exhaust: it got one; the second keeps its own.
  engine::Transform* made = parts.bikes[0]->transform().Find("Exhaust");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().GetComponents<particlescript>().size(), 1u);
  // A child called Exhaust here would mean a second exhaust was made beside the existing pipe.
  EXPECT_EQ(parts.bikes[1]->transform().Find("Exhaust"), nullptr);
  auto* own = parts.exhausts[1]->GetComponent<particlescript>();
  ASSERT_NE(own, nullptr);
  // Pairing is by index, so the pipe in slot 1 must follow the second bike's controller.
  EXPECT_EQ(own->bike, &ControllerOf(*parts.bikes[1]));
  // The particle system must not begin playing on its own as soon as the object wakes.
  EXPECT_FALSE(parts.exhausts[1]->GetComponent<engine::ParticleSystem>()->playOnAwake);
  EXPECT_EQ(parts.introCameras->GetComponents<StartCam>().size(), 1u);
}

TEST_F(RidersTest, MissingPiecesAreReportedAndTheRestIsAttached) {
  RiderSceneParts parts;
  Build([&] {
    // The first bike has a controller but no model, the second object is not a bike at all, and
    // controls and cameras stay unset, so one call meets four gaps.
    parts.bikes = {&MakeBike("Bike1"), &GameObject::Create("NotABike")};
    AttachRiderComponents(parts);
  });
  EXPECT_TRUE(Logged("the race scene has no driving controls"));
  EXPECT_TRUE(Logged("bike NotABike has no bike controller"));
  EXPECT_TRUE(Logged("Bike1 has no Handlebar"));
  EXPECT_TRUE(Logged("no intro cameras"));
  // The missing handlebar is skipped by itself: the same bike still gets its drag component.
  EXPECT_NE(parts.bikes[0]->GetComponent<ChangeDrag>(), nullptr);
}

}  // namespace
}  // namespace game::testing

// The driving buttons: their ramps, what each writes into the bikes, and the steering band.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/bike_controller.h"
#include "riders/controller_bike_ravo.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::BikeController;
using engine::GameObject;

// Builds one scene per test through BuildButtons, so a test can first pick its layout. With the
// default frame of 1/60 s, a held button's input climbs by 5/60, or 1/12, each frame.
class DrivingButtonsTest : public RidersTest {
 protected:
  // Two bikes, and the four buttons under "ControllerButtons", each listing both bikes.
  void BuildButtons(bool withRight = true) {
    Build([&] {
      bike1 = &MakeBike("Bike1");
      bike2 = &MakeBike("Bike2");
      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      group = &engine::ui::CreatePanel("ControllerButtons", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
      float x = -300;
      // x moves on before the skip, so the buttons stand at -180, -60, 60 and 180, and the first
      // three keep their places when Right is left out.
      for (const char* name : {"Gas", "Brake", "Left", "Right"}) {
        x += 120;
        if (!withRight && std::string(name) == "Right") continue;
        auto& image = engine::ui::CreateImage(name, group->transform(), {x, -200}, {100, 100});
        auto& button = image.gameObject().AddComponent<Controller_bike_ravo>();
        button.PLAYER = {bike1, bike2};
        buttons[name] = &button;
      }
    });
  }
  // A failed ASSERT here returns from this helper only, and the test body runs on. Looking the
  // name up with at() throws for a button that was not built, where [] would add a null entry.
  void Press(const char* name) { ASSERT_TRUE(events().Press(buttons.at(name)->gameObject())); }
  void Release(const char* name) { ASSERT_TRUE(events().Release(buttons.at(name)->gameObject())); }
  static engine::EventSystem& events() { return engine::EventSystem::Instance(); }
  BikeController& b1() { return ControllerOf(*bike1); }
  BikeController& b2() { return ControllerOf(*bike2); }

  GameObject* bike1 = nullptr;
  GameObject* bike2 = nullptr;
  GameObject* group = nullptr;
  std::map<std::string, Controller_bike_ravo*> buttons;
};

// Six frames of 1/12 make 0.5 and twelve make 1. Holding on to eighteen shows that the input stops
// at 1: otherwise the six frames after the release would not bring it back to 0.5.
TEST_F(DrivingButtonsTest, GasRampsUpInOneFifthOfASecondAndBackDown) {
  BuildButtons();
  Press("Gas");
  EXPECT_TRUE(buttons["Gas"]->pressing);
  Frames(6);  // 0.1 s
  EXPECT_NEAR(b1().throttle, 0.5f, 1e-4f);
  EXPECT_NEAR(b2().throttle, 0.5f, 1e-4f);
  Frames(12);  // held well past full
  EXPECT_FLOAT_EQ(b1().throttle, 1.0f);
  Release("Gas");
  EXPECT_FALSE(buttons["Gas"]->pressing);
  Frames(6);
  EXPECT_NEAR(b1().throttle, 0.5f, 1e-4f);
  Frames(6);  // 0.2 s after release: down to float rounding of the twelve steps
  EXPECT_NEAR(b1().throttle, 0.0f, 1e-6f);
  EXPECT_NEAR(b2().throttle, 0.0f, 1e-6f);
  Frames(6);
  EXPECT_FLOAT_EQ(b1().throttle, 0.0f);  // never below 0
}

// The ramp is sensitivity times frame time: 2.5 * 0.2 s gives 0.5, where the default has already
// reached 1.
TEST_F(DrivingButtonsTest, SensitivitySetsTheRampRate) {
  BuildButtons();
  buttons["Gas"]->sensitivity = 2.5f;
  Press("Gas");
  Frames(12);  // 0.2 s at half the rate
  EXPECT_NEAR(b1().throttle, 0.5f, 1e-4f);
}

TEST_F(DrivingButtonsTest, BrakeCutsThrottleAndBacksOffOnEveryBike) {
  BuildButtons();
  // Both bikes start with some throttle, so the zero checked below has to be written by a button
  // and is not just the starting value.
  b1().throttle = b2().throttle = 0.8f;
  Press("Brake");
  Frames(3);
  // Three frames of 1/12 bring the input to about 0.25. Reverse throttle is compared with the
  // button's own value, negated, so the check does not depend on rounding in the ramp.
  const float value = buttons["Brake"]->input;
  EXPECT_GT(value, 0.0f);
  for (BikeController* b : {&b1(), &b2()}) {
    // The gas button's own update may come after: it writes its value (0) either way.
    EXPECT_FLOAT_EQ(b->throttle, 0.0f);
    EXPECT_FLOAT_EQ(b->reverseThrottle, -value);
  }
  Release("Brake");
  Frames(12);
  EXPECT_FLOAT_EQ(b1().reverseThrottle, 0.0f);
  EXPECT_FLOAT_EQ(b2().reverseThrottle, 0.0f);
}

// The input goes 0.05, 0.10, 0.15 and then back down, so it never passes the level above which
// steering is written. The bikes must stay straight on the way up and on the way down.
TEST_F(DrivingButtonsTest, ASteeringTapBelowTheBandNeverSteers) {
  BuildButtons();
  UseFrameSeconds(0.01);  // steps of 0.05
  b1().steering = 0.3f;   // left over from before: the reset clears it
  Press("Left");
  Frames(3);
  EXPECT_NEAR(buttons["Left"]->input, 0.15f, 1e-5f);
  EXPECT_FLOAT_EQ(b1().steering, 0.0f);  // held in the band: neither written nor reset
  Release("Left");
  for (int f = 0; f < 5; ++f) {
    Frames(1);
    EXPECT_FLOAT_EQ(b1().steering, 0.0f);
    EXPECT_FLOAT_EQ(b2().steering, 0.0f);
  }
}

// Follows the input down from 1 in steps of 0.05 and checks the three zones in turn: above
// kSteerWrites the bike copies the input, from there down to kSteerResets it keeps the last copied
// value, and below that it is set to 0.
TEST_F(DrivingButtonsTest, ReleasingRightFollowsDownHoldsInTheBandThenStraightens) {
  BuildButtons();
  UseFrameSeconds(0.01);
  Press("Right");
  // Twenty steps of 0.05 reach full lock; the other five leave room for rounding.
  Frames(25);
  EXPECT_FLOAT_EQ(b1().steering, 1.0f);
  Release("Right");
  float lastWritten = 1.0f;
  bool sawHold = false;
  for (int f = 0; f < 25; ++f) {
    Frames(1);
    const float value = buttons["Right"]->input;
    if (value > Controller_bike_ravo::kSteerWrites) {
      lastWritten = value;
      EXPECT_FLOAT_EQ(b1().steering, value);
    } else if (value >= Controller_bike_ravo::kSteerResets) {
      sawHold = true;
      EXPECT_FLOAT_EQ(b1().steering, lastWritten) << "value " << value;
    } else {
      EXPECT_FLOAT_EQ(b1().steering, 0.0f) << "value " << value;
    }
    EXPECT_FLOAT_EQ(b2().steering, b1().steering);
  }
  // Without this the loop would pass even if no value had fallen inside the band and the middle
  // branch had not run.
  EXPECT_TRUE(sawHold);
  EXPECT_GT(lastWritten, Controller_bike_ravo::kSteerWrites);
  EXPECT_LT(lastWritten, 0.3f);  // just above 0.2
}

// Left writes its input negated. Nine frames after the release the input is 1 - 9/12 = 0.25, still
// high enough to be written, so the bike reads -0.25.
TEST_F(DrivingButtonsTest, LeftSteersToTheLeft) {
  BuildButtons();
  Press("Left");
  Frames(12);
  EXPECT_FLOAT_EQ(b1().steering, -1.0f);
  Release("Left");
  Frames(9);  // Left at 0.25
  EXPECT_NEAR(b1().steering, -0.25f, 1e-4f);
}

TEST_F(DrivingButtonsTest, HidingTheGroupLetsGoButBikesKeepTheirLastValues) {
  BuildButtons();
  Press("Gas");
  Press("Right");
  Frames(12);
  // The inputs drop to 0 inside this call, before another frame runs. Hidden buttons do not
  // update, so nobody carries that 0 to the bikes, and the ten frames below leave throttle and
  // steering at 1.
  group->SetActive(false);
  EXPECT_FLOAT_EQ(buttons["Gas"]->input, 0.0f);
  EXPECT_FALSE(buttons["Gas"]->pressing);
  EXPECT_FLOAT_EQ(buttons["Right"]->input, 0.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(b1().throttle, 1.0f);
  EXPECT_FLOAT_EQ(b1().steering, 1.0f);
  // Shown again with the finger still down, the button is not pressed again.
  group->SetActive(true);
  // The shown Gas button updates again with its input at 0 and writes that, which is what finally
  // takes the throttle off.
  Frames(5);
  EXPECT_FALSE(buttons["Gas"]->pressing);
  EXPECT_FLOAT_EQ(b1().throttle, 0.0f);
}

// A button walks its PLAYER list in order and gives up at the first entry without a controller.
// The order here is what matters: bike1 is served before the gap, bike2 stands after it.
TEST_F(DrivingButtonsTest, AListedObjectWithoutControllerEndsTheUpdateThere) {
  BuildButtons();
  GameObject& bare = GameObject::Create("NoBike");
  buttons["Gas"]->PLAYER = {bike1, &bare, bike2};
  // Empty lists keep the other three buttons from touching the bikes; otherwise their own writes
  // and resets would hide what the Gas button left undone.
  for (const char* other : {"Brake", "Left", "Right"}) buttons[other]->PLAYER.clear();
  b1().steering = b2().steering = 0.5f;
  Press("Gas");
  Frames(12);
  EXPECT_FLOAT_EQ(b1().throttle, 1.0f);  // written before the gap
  EXPECT_FLOAT_EQ(b2().throttle, 0.0f);  // after it: not reached
  EXPECT_FLOAT_EQ(b1().steering, 0.5f);  // the steering reset was dropped too
  EXPECT_TRUE(Logged("a PLAYER entry has no bike controller"));
}

// The reset needs both steering buttons to be found. With Right absent, even a resting Left does
// not straighten the bike, so 0.4 stays.
TEST_F(DrivingButtonsTest, WithoutARightButtonTheResetIsDropped) {
  BuildButtons(/*withRight=*/false);
  b1().steering = 0.4f;
  Frames(5);
  EXPECT_FLOAT_EQ(b1().steering, 0.4f);
}

TEST_F(DrivingButtonsTest, AButtonWithAnotherNameOnlyRampsAndResets) {
  BuildButtons();
  auto& image = engine::ui::CreateImage("Horn", *group->transform().parent(), {300, 200}, {80, 80});
  auto& horn = image.gameObject().AddComponent<Controller_bike_ravo>();
  horn.PLAYER = {bike1};
  // Only the horn still lists a bike, so whatever happens to bike1 from here on is its doing.
  for (const char* other : {"Gas", "Brake", "Left", "Right"}) buttons[other]->PLAYER.clear();
  Frames(1);
  b1().steering = 0.6f;
  b1().throttle = 0.3f;
  ASSERT_TRUE(events().Press(image.gameObject()));
  // The horn ramps to 1 like the others but has no throttle to write, so 0.3 survives. The
  // steering is cleared because Left and Right are both at rest, however far the horn itself is
  // pressed.
  Frames(12);
  EXPECT_FLOAT_EQ(horn.input, 1.0f);
  EXPECT_FLOAT_EQ(b1().throttle, 0.3f);
  EXPECT_FLOAT_EQ(b1().steering, 0.0f);
}


// The steering reset follows the buttons named "Left" and "Right" as the scene changes them
// mid-race, from the very next frame.
TEST_F(DrivingButtonsTest, TheSteeringResetFollowsTheControlLayoutAsItChanges) {
  BuildButtons();
  Controller_bike_ravo* held = nullptr;  // a steering button stuck fully pressed
  struct Step {
    const char* what;
    std::function<void()> change;
    bool resets;
  };
  const Step steps[] = {
      {"as built", [] {}, true},
      {"Right hidden", [&] { buttons["Right"]->gameObject().SetActive(false); }, false},
      {"Right shown", [&] { buttons["Right"]->gameObject().SetActive(true); }, true},
      {"a held button takes the name",
       [&] {
         buttons["Right"]->gameObject().SetName("OldRight");
         auto& image = engine::ui::CreateImage("Right", group->transform(), {400, -200}, {100, 100});
         held = &image.gameObject().AddComponent<Controller_bike_ravo>();
         held->sensitivity = 0;
         held->input = 1;
       },
       false},
      {"it loses its controller", [&] { GameObject::Destroy(static_cast<engine::Component*>(held)); }, false},
      {"the old one gets the name back", [&] { buttons["Right"]->gameObject().SetName("Right"); }, true},
      {"Left destroyed", [&] { GameObject::Destroy(&buttons["Left"]->gameObject()); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    Frames(1);  // a destroy lands at the end of the frame
    // Set after the change has taken effect, so the single frame that follows shows the new
    // layout's answer: 0 if the reset ran, 0.5 if it did not.
    b1().steering = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(b1().steering, step.resets ? 0.0f : 0.5f) << step.what;
  }
}

}  // namespace
}  // namespace game::testing

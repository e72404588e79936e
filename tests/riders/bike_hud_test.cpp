// The dashboard, the exhaust and the air drag, read from a bike controller.
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/bike_controller.h"
#include "riders/bike_ui.h"
#include "riders/change_drag.h"
#include "riders/particlescript.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;

// Checks the plain conversions from tables, namely revs to needle angle, gear to text and colour,
// and speed to exhaust requests, then runs bikes in a scene to see the components apply them. The
// dashboard and the exhaust take their readings from the bike controller, while the drag test
// compares the body's drag with the controller's grounded state. Where a test needs a steady speed
// it sets the body's velocity again before every frame, as drag would otherwise slow the bike.
TEST(NeedleAngle, FollowsTheRevsBetweenItsStops) {
  struct Case {
    float rpm, angle;
  } cases[] = {
      {0, -175}, {100, -170}, {3500, 0}, {5300, 90}, {10000, 90}, {-200, -180}, {-2000, -180},
  };
  // The needle turns one degree for each 20 rpm, starting at -175: 3500 rpm gives 175 - 175 = 0.
  // 5300 rpm just reaches the upper stop at 90, and -200 rpm would give -185 but is held at -180.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BikeUI::NeedleAngle(c.rpm), c.angle) << c.rpm << " rpm";
}

TEST(GearDisplay, ShowsGearReverseOrNeutralWithTheirColours) {
  const Color green(0, 1, 0, 1), red(1, 0, 0, 1), white(1, 1, 1, 1);
  // An empty reverse means that the manual display gives no verdict and the caller's flag stays as
  // it was. In automatic the speed decides between a gear and N, with exactly 1 still counting as
  // standing; in manual only the neutral flag does.
  struct Case {
    bool automatic;
    int gear;
    bool neutral;
    float speed;
    const char* text;
    Color color;
    std::optional<bool> reverse;
  } cases[] = {
      {true, 3, false, 40, "3", green, false},
      {true, 1, false, 1.01f, "1", green, false},
      {true, 1, false, 1, "N", white, false},  // not above 1: standing
      {true, 0, false, 5, "R", red, true},
      {true, 0, false, 1, "N", white, false},
      {true, 2, true, 30, "2", green, false},  // the neutral flag means nothing in automatic
      {false, 0, true, 10, "N", white, std::nullopt},
      {false, 4, false, 0, "4", green, std::nullopt},  // manual shows the gear even standing
      {false, 0, false, 0, "R", red, std::nullopt},
  };
  for (const Case& c : cases) {
    GearShown shown = ShowGearFor(c.automatic, c.gear, c.neutral, c.speed);
    SCOPED_TRACE(std::string(c.automatic ? "automatic" : "manual") + " gear " + std::to_string(c.gear) + " speed " +
                 std::to_string(c.speed));
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.color, c.color);
    EXPECT_EQ(shown.reverse, c.reverse);
  }
}

class BikeDashboardTest : public RidersTest {
 protected:
  // Without a body the bike stays at rest. The dashboard has already been updated once when this
  // returns, so a test can read the displays without stepping a frame.
  void BuildDashboard(bool withBody) {
    Build([&] {
      bike = &MakeBike("Bike", withBody);
      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      GameObject& hud = GameObject::Create("BikeHUD", &canvas);
      ui = &hud.AddComponent<BikeUI>();
      ui->target = bike;
      ui->bikeUI.tachometerNeedle = &engine::ui::CreateImage("Needle", canvas, {0, 0}, {10, 80});
      ui->bikeUI.barShiftGUI = &engine::ui::CreateImage("ShiftBar", canvas, {0, -60}, {200, 10});
      ui->bikeUI.speedText = &engine::ui::CreateText("Speed", canvas, "", {0, 60}, {100, 30});
      ui->bikeUI.GearText = &engine::ui::CreateText("Gear", canvas, "", {0, 100}, {100, 30});
    });
  }
  GameObject* bike = nullptr;
  BikeUI* ui = nullptr;
};

TEST_F(BikeDashboardTest, AStandingBikeShowsZeroNeutralAndTheNeedleAtItsRevs) {
  BuildDashboard(/*withBody=*/false);
  EXPECT_EQ(ui->bikeScript, &ControllerOf(*bike));
  EXPECT_EQ(ui->bikeUI.speedText->text, "0");
  EXPECT_EQ(ui->bikeUI.GearText->text, "N");
  EXPECT_EQ(ui->bikeUI.GearText->color, Color(1, 1, 1, 1));
  const engine::BikeController& c = ControllerOf(*bike);
  EXPECT_FLOAT_EQ(ui->thisAngle, BikeUI::NeedleAngle(c.rpm()));
  // The needle turns the other way round from the dial angle, in world space.
  EXPECT_LT(Quaternion::Angle(ui->bikeUI.tachometerNeedle->transform().rotation(),
                              Quaternion::Euler(0, 0, -BikeUI::NeedleAngle(c.rpm()))),
            0.01f);
  // The bar is stretched along x only, and a shift power of 100 is its full width.
  EXPECT_EQ(ui->bikeUI.barShiftGUI->transform().localScale(), engine::Vector3(c.shiftPower() / 100, 1, 1));

  ControllerOf(*bike).automaticGear = false;
  ControllerOf(*bike).currentGear = 0;
  // Set by hand because an automatic bike standing still would clear it; finding it still true
  // shows that the manual display does not write it.
  ui->isReverse = true;
  Frames(1);
  EXPECT_EQ(ui->bikeUI.GearText->text, "R");
  EXPECT_TRUE(ui->isReverse);  // the manual display leaves it
}

TEST_F(BikeDashboardTest, RollingBackwardsShowsReverseAndTruncatedSpeed) {
  BuildDashboard(/*withBody=*/true);
  engine::Rigidbody& body = BodyOf(*bike);
  for (int f = 0; f < 10; ++f) {
    body.SetVelocity({0, 0, -2.5f});  // 9 km/h backwards, kept up against the rolling drag
    Frames(1);
  }
  const float speed = ControllerOf(*bike).speed();
  // The speed is positive even when rolling backwards, so the direction shows only in the gear. It
  // has to be above 1, or the display would show N instead of R.
  ASSERT_GT(speed, 1.0f);
  EXPECT_EQ(ui->gearst, 0);
  EXPECT_EQ(ui->bikeUI.GearText->text, "R");
  EXPECT_EQ(ui->bikeUI.GearText->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(ui->isReverse);
  // The cast drops the fraction, so 8.9 is shown as 8.
  EXPECT_EQ(ui->bikeUI.speedText->text, std::to_string(static_cast<int>(speed)));
  EXPECT_FLOAT_EQ(ui->thisAngle, BikeUI::NeedleAngle(ControllerOf(*bike).rpm()));
  EXPECT_FLOAT_EQ(ui->bikeUI.barShiftGUI->transform().localScale().x, ControllerOf(*bike).shiftPower() / 100);

  // 6 metres a second is 21.6 km/h forwards. The frames give the gearbox time to leave reverse;
  // which gear it settles in is left open, so the text is compared with the dashboard's own gear.
  for (int f = 0; f < 30; ++f) {
    body.SetVelocity({0, 0, 6});
    Frames(1);
  }
  EXPECT_GE(ui->gearst, 1);
  EXPECT_EQ(ui->bikeUI.GearText->text, std::to_string(ui->gearst));
  EXPECT_FALSE(ui->isReverse);
}

TEST_F(BikeDashboardTest, AMissingDisplayElementLeavesTheDashboardAsItIs) {
  BuildDashboard(false);
  ui->bikeUI.speedText->text = "old";
  ui->bikeUI.GearText = nullptr;
  // One missing element stops the whole update, so even the speed text, which is present, keeps
  // its old words. Three frames must still log a single message.
  Frames(3);
  EXPECT_EQ(ui->bikeUI.speedText->text, "old");
  EXPECT_EQ(engine::LogSink::Instance().Count("a display element is missing"), 1u);
}

TEST(ExhaustRequest, ChangesOnlyOffTheThreshold) {
  struct Case {
    float speed;
    bool pl, st;  // before
    bool plAfter, stAfter;
  } cases[] = {
      {25, false, true, true, false},
      {19.9f, true, false, false, true},
      {20, true, false, true, false},
      {20, false, true, false, true},
      {20, true, true, true, true},
  };
  for (const Case& c : cases) {
    // RequestFor changes its flags in place, so it works on copies. Above 20 it asks for play and
    // withdraws stop, below 20 the reverse, and at exactly 20 both stay as they were, even when
    // both are set.
    bool pl = c.pl, st = c.st;
    particlescript::RequestFor(c.speed, pl, st);
    EXPECT_EQ(pl, c.plAfter) << c.speed;
    EXPECT_EQ(st, c.stAfter) << c.speed;
  }
}

TEST_F(RidersTest, ExhaustStopsOnTheFirstFrameAndRunsAFrameAfterTheBikeIsFast) {
  GameObject* bike = nullptr;
  engine::ParticleSystem* emitter = nullptr;
  particlescript* exhaust = nullptr;
  Build([&] {
    bike = &MakeBike("Bike", true);
    GameObject& fx = GameObject::Create("Particles", &bike->transform());
    emitter = &fx.AddComponent<engine::ParticleSystem>();  // plays on awake
    exhaust = &fx.AddComponent<particlescript>();
    exhaust->bike = &ControllerOf(*bike);
  });
  // The start frame asked for a stop; the next frame carries it out.
  EXPECT_TRUE(exhaust->st);
  Frames(1);
  EXPECT_FALSE(emitter->isEmitting());
  engine::Rigidbody& body = BodyOf(*bike);
  int framesToEmit = 0;
  while (!emitter->isEmitting() && framesToEmit < 10) {
    // Renewed before each frame so that the speed stays well above the threshold of 20 while the
    // request is passed on.
    body.SetVelocity({0, 0, 10});  // 36 km/h
    Frames(1);
    ++framesToEmit;
  }
  EXPECT_EQ(framesToEmit, 2);  // one frame sees the speed, the next starts the emitter
  for (int f = 0; f < 5; ++f) {
    // 2 metres a second is 7.2 km/h, below the threshold. Stopping also takes a frame to carry
    // out, and five frames leave room for that.
    body.SetVelocity({0, 0, 2});
    Frames(1);
  }
  EXPECT_FALSE(emitter->isEmitting());
}

TEST_F(RidersTest, AirDragOnlyWhileOffTheGround) {
  GameObject* bike = nullptr;
  Build([&] {
    MakeFloor();
    bike = &MakeBike("Bike", true, /*gravity=*/true);
    // High enough that the bike starts in the air, so the first drag reading is the airborne one.
    bike->transform().SetPosition({0, 6, 0});
    bike->AddComponent<ChangeDrag>();
  });
  engine::Rigidbody& body = BodyOf(*bike);
  EXPECT_FLOAT_EQ(body.drag, ChangeDrag::kAirDrag);
  bool landed = false;
  // A free fall from 6 metres takes a little over a second, and 180 frames are three seconds at 60
  // frames a second, so the bike has time to land.
  for (int f = 0; f < 180 && !landed; ++f) {
    Frames(1);
    landed = ControllerOf(*bike).grounded();
    // Grounded and drag are read after the same frame, so the drag must switch in the very frame
    // of the landing, not one later.
    EXPECT_FLOAT_EQ(body.drag, landed ? 0.0f : ChangeDrag::kAirDrag) << "frame " << f;
  }
  EXPECT_TRUE(landed);
  body.drag = 3;  // someone else's value lasts until the next frame
  Frames(1);
  // The bike was already on the ground, so this shows that the drag is written again without any
  // change between air and ground.
  EXPECT_FLOAT_EQ(body.drag, 0.0f);
}

}  // namespace
}  // namespace game::testing

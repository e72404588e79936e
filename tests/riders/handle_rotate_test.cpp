// The handlebar follows the steering touch buttons.
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/touch_button.h"
#include "riders/handle_rotate.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;

// Puts a Left and a Right touch button under one panel, so both can be hidden together, beside a
// separate object that carries HandleRotate.
class HandleRotateTest : public RidersTest {
 protected:
  void SetUp() override {
    Build([&] {
      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      group = &engine::ui::CreatePanel("ControllerButtons", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
      for (const char* name : {"Left", "Right"}) {
        auto& image = engine::ui::CreateImage(name, group->transform(), {name[0] == 'L' ? -200.0f : 200.0f, 0}, {100, 100});
        image.gameObject().AddComponent<engine::TouchButton>();
        (name[0] == 'L' ? left : right) = &image.gameObject();
      }
      bars = &GameObject::Create("Handlebar");
      bars->AddComponent<HandleRotate>();
    });
  }
  float Yaw() const {
    // Signed: about the up axis only.
    Quaternion q = bars->transform().localRotation();
    // Turns the angle into a signed one, so a left turn given as 335 degrees reads as -25.
    return engine::Mathf::DeltaAngle(0, q.eulerAngles().y);
  }
  static engine::EventSystem& events() { return engine::EventSystem::Instance(); }

  GameObject* group = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  GameObject* bars = nullptr;
};

// Left is held through the middle of the test: pressing Right as well swings the bar to 25, and
// letting Right go brings it back to -25 instead of straight.
TEST_F(HandleRotateTest, TurnsWithTheHeldButtonRightWinning) {
  EXPECT_FLOAT_EQ(Yaw(), 0);
  ASSERT_TRUE(events().Press(*left));
  Frames(1);
  EXPECT_NEAR(Yaw(), -25, 1e-3);
  ASSERT_TRUE(events().Press(*right));
  Frames(1);
  EXPECT_NEAR(Yaw(), 25, 1e-3);
  // Yaw looks at one angle only; comparing the whole rotation also rules out a tilt about the
  // other axes.
  EXPECT_LT(Quaternion::Angle(bars->transform().localRotation(), Quaternion::AngleAxis(25, {0, 1, 0})), 1e-3f);
  ASSERT_TRUE(events().Release(*right));
  Frames(1);
  EXPECT_NEAR(Yaw(), -25, 1e-3);
  ASSERT_TRUE(events().Release(*left));
  Frames(1);
  EXPECT_NEAR(Yaw(), 0, 1e-3);
}

// The turn is only updated while both buttons can be found. Hiding them releases Right, yet the
// bar must stay at 25 and not swing back to 0.
TEST_F(HandleRotateTest, KeepsItsLastTurnWhileTheButtonsAreGone) {
  ASSERT_TRUE(events().Press(*right));
  Frames(1);
  group->SetActive(false);  // the controls are hidden: the touch buttons let go
  Frames(3);
  EXPECT_NEAR(Yaw(), 25, 1e-3);
  group->SetActive(true);
  // Left has to go at once, before a frame runs. One frame with both buttons shown and neither
  // held would straighten the bar, and the last check would fail.
  GameObject::DestroyImmediate(left);
  Frames(3);
  EXPECT_NEAR(Yaw(), 25, 1e-3);
}


// Buttons are followed by their current name: once renamed, the old one no longer counts, although
// it is still held.
TEST_F(HandleRotateTest, FollowsButtonsPutInPlaceOfTheOldOnes) {
  ASSERT_TRUE(events().Press(*right));
  Frames(1);
  EXPECT_NEAR(Yaw(), 25, 1e-3);
  // A new layout: the old Right goes, another takes its name and is held on the left side.
  right->SetName("Gone");
  auto& image = engine::ui::CreateImage("Right", group->transform(), {-400, 0}, {100, 100});
  image.gameObject().AddComponent<engine::TouchButton>();
  right->transform().SetAsLastSibling();
  Frames(1);
  EXPECT_NEAR(Yaw(), 0, 1e-3);  // the held one is no longer the Right button
  // Now both the renamed button and the new Right are held; the bar turns because of the new one.
  ASSERT_TRUE(events().Press(image.gameObject()));
  Frames(1);
  EXPECT_NEAR(Yaw(), 25, 1e-3);
}

}  // namespace
}  // namespace game::testing

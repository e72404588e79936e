// The menus' 3D backdrops on the real scenes: the main menu's rider on its bike and the
// garage's blue rider gesture every 3 s, on the parts of the rider model; the main menu's
// camera-focus slider moves the focus of the backdrop camera's depth of field.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cameras/sliders.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/selectable.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "race/flow_world.h"
#include "riders/bike_ai.h"
#include "scenes/build_list.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class MenuBackdrop : public testing::FlowWorld {
 protected:
  MenuBackdrop() { world.SetBuildList(BuildList()); }
  GameObject& Find(const std::string& path) {
    GameObject* o = world.FindPath(path, true);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Over `gestures` picks, each shows on the part its gesture moves most.
  void Watch(GameObject& rider, int gestures) {
    auto* animator = rider.GetComponent<engine::Animator>();
    auto* random = rider.GetComponent<RandomAIAnim>();
    ASSERT_TRUE(animator && random);
    auto at = [&](const char* part) { return rider.transform().Find(part)->localPosition(); };
    const char* const movers[3] = {"RightHand", "Head", "LeftHand"};  // what each pick moves most
    const Vector3 seated[3] = {at(movers[0]), at(movers[1]), at(movers[2])};
    const double start = engine::Time::time;
    for (int n = 1; n <= gestures; ++n) {
      while (engine::Time::time - start < 3.0 * n + 0.35) world.Frame();
      EXPECT_NE(animator->currentState(), "Idle") << "gesture " << n;
      const int pick = random->pick;
      ASSERT_TRUE(pick >= 0 && pick <= 2);
      const float moved = Vector3::Distance(at(movers[pick]), seated[pick]);
      EXPECT_GT(moved, 0.2f) << "gesture " << n << " (pick " << pick << ")";
    }
  }
};

TEST_F(MenuBackdrop, TheMainMenuRiderGesturesEveryThreeSeconds) {
  world.LoadScene("0_MainMenu");
  world.Frame();
  Watch(Find("MenuBackdrop/Bike/Rider"), 3);
}

TEST_F(MenuBackdrop, TheGaragesBlueRiderGesturesWhileShown) {
  world.LoadScene("Garage");
  world.Frame();
  GameObject& rider = Find("BluePlayer");
  rider.SetActive(true);
  world.Frame();
  Watch(rider, 2);
}

TEST_F(MenuBackdrop, TheCameraFocusSliderInTheSettingsMovesTheBackdropsFocus) {
  world.LoadScene("0_MainMenu");
  world.Frame();
  auto* lens = Find("Main Camera").GetComponent<engine::DepthOfField>();
  ASSERT_NE(lens, nullptr);
  EXPECT_TRUE(lens->isActiveAndEnabled());
  const float onTheBike = lens->focusDistance;
  const Vector3 bike = Find("MenuBackdrop/Bike").transform().position() + Vector3{0, 0.8f, 0};
  EXPECT_NEAR(onTheBike, Vector3::Distance(bike, Find("Main Camera").transform().position()), 0.5f)
      << "in focus at first: the bike";

  Find("Starting/Settings").GetComponent<engine::Button>()->onClick.Invoke();
  world.Frame();
  GameObject& slider = Find("Settings_Menu/CameraFocus");
  ASSERT_TRUE(slider.activeInHierarchy());
  auto* focus = slider.GetComponent<engine::Slider>();
  ASSERT_TRUE(focus && slider.GetComponent<Sliders>());
  EXPECT_FLOAT_EQ(focus->value(), onTheBike) << "the slider starts where the lens is";
  focus->SetValue(30);
  EXPECT_FLOAT_EQ(lens->focusDistance, 30);
  focus->SetValue(1000);  // past its end: the slider's own limit
  EXPECT_FLOAT_EQ(lens->focusDistance, focus->maxValue());
}

}  // namespace
}  // namespace game

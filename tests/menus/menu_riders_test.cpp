// The menus' riders on the real scenes: the main menu's rider on its bike and the garage's
// blue rider gesture every 3 s, on the parts of the rider model.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "race/flow_world.h"
#include "riders/bike_ai.h"
#include "scenes/build_list.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class MenuRiders : public testing::FlowWorld {
 protected:
  MenuRiders() { world.SetBuildList(BuildList()); }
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

TEST_F(MenuRiders, TheMainMenuRiderGesturesEveryThreeSeconds) {
  world.LoadScene("0_MainMenu");
  world.Frame();
  Watch(Find("MenuBackdrop/Bike/Rider"), 3);
}

TEST_F(MenuRiders, TheGaragesBlueRiderGesturesWhileShown) {
  world.LoadScene("Garage");
  world.Frame();
  GameObject& rider = Find("BluePlayer");
  rider.SetActive(true);
  world.Frame();
  Watch(rider, 2);
}

}  // namespace
}  // namespace game

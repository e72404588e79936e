// Which pair of kick buttons the saved bike number switches on.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "riders/kick_controller.h"
#include "riders/riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;

// An empty currentBike leaves the key unwritten, so that case runs on a fresh store. The active
// list must hold six entries, because the test indexes it for controls 0 to 5.
struct KickCase {
  std::optional<int> currentBike;
  std::vector<bool> active;  // controls 0..5 afterwards
};

class KickControllerTest : public RidersTest, public ::testing::WithParamInterface<KickCase> {};

// Bike n from 1 to 3 owns controls 2n-2 and 2n-1, so bike 2 switches on controls 2 and 3.
TEST_P(KickControllerTest, EnablesThePairOfTheBikeAndNeverDisables) {
  const KickCase& c = GetParam();
  // The number has to be saved before Build, which already runs the frame in which the controller
  // starts.
  if (c.currentBike) engine::PlayerPrefs::SetInt("currentBike", *c.currentBike);
  std::vector<GameObject*> controls;
  Build([&] {
    for (int i = 0; i < 6; ++i) {
      GameObject& o = GameObject::Create("Kick" + std::to_string(i));
      // Control 5 belongs to bike 3, so finding it still on for the other bikes shows that their
      // run switched nothing off.
      o.SetActive(i == 5);  // one already shown by the scene stays shown
      controls.push_back(&o);
    }
    GameObject::Create("KickButtons").AddComponent<KickController>().controls = controls;
  });
  for (int i = 0; i < 6; ++i) EXPECT_EQ(controls[static_cast<size_t>(i)]->activeSelf(), c.active[static_cast<size_t>(i)]) << i;
}

// 0 and 4 sit just outside the valid range and must change nothing. For bike 3 only control 4
// shows the switch, since control 5 was on from the start.
INSTANTIATE_TEST_SUITE_P(
    SavedBike, KickControllerTest,
    ::testing::Values(KickCase{std::nullopt, {false, false, false, false, false, true}},
                      KickCase{0, {false, false, false, false, false, true}},
                      KickCase{1, {true, true, false, false, false, true}},
                      KickCase{2, {false, false, true, true, false, true}},
                      KickCase{3, {false, false, false, false, true, true}},
                      KickCase{4, {false, false, false, false, false, true}}));

TEST_F(RidersTest, KickControllerActsEachTimeItIsEnabled) {
  GameObject* group = nullptr;
  GameObject* left = nullptr;
  KickController* kicks = nullptr;
  Build([&] {
    left = &GameObject::Create("LeftKick");
    GameObject& right = GameObject::Create("RightKick");
    left->SetActive(false);
    right.SetActive(false);
    group = &GameObject::Create("KickButtons");
    kicks = &group->AddComponent<KickController>();
    kicks->controls = {left, &right};  // a short list: pairs 2 and 3 are missing
  });
  EXPECT_FALSE(left->activeSelf());
  engine::PlayerPrefs::SetInt("currentBike", 1);
  // The new number is not picked up by itself: switching the group off and on enables the
  // controller again, and that is when it reads the setting.
  group->SetActive(false);
  group->SetActive(true);
  EXPECT_TRUE(left->activeSelf());

  engine::PlayerPrefs::SetInt("currentBike", 2);
  group->SetActive(false);
  group->SetActive(true);  // nothing to enable: reported, nothing breaks
  // Bike 2 begins at index 2, past the end of the two-entry list.
  EXPECT_TRUE(Logged("controls[2] is not set"));
}

}  // namespace
}  // namespace game::testing

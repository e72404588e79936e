// Kick combat on the race scene as the game loads it.
#include <vector>

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "race_riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Whatever bike the player rides, exactly one pair of kick controls shows, and no control
// a finger can reach overlaps another.
TEST_F(RaceRidersTest, OnePairOfKickControlsShowsForEveryBikeAndNoControlsOverlap) {
  for (int bike = 1; bike <= 4; ++bike) {
    SCOPED_TRACE("bike " + std::to_string(bike));
    Race(0, bike);
    RunTo(5.0);  // the controls are up
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentBike"), bike);
    std::vector<GameObject*> shown;
    GameObject& controls = Obj("ControllerButtons");
    ASSERT_TRUE(controls.activeInHierarchy());
    for (engine::Transform* child : controls.transform().children())
      if (child->gameObject().activeInHierarchy() && child->gameObject().GetComponent<engine::Button>())
        shown.push_back(&child->gameObject());
    int kicks = 0;
    for (GameObject* o : shown) kicks += o->name().rfind("Kick", 0) == 0;
    EXPECT_EQ(kicks, 2);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        auto* a = shown[i]->GetComponent<engine::RectTransform>();
        auto* b = shown[j]->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(Overlap(a->screenRect(), b->screenRect())) << shown[i]->name() << " and " << shown[j]->name();
      }
  }
}

}  // namespace
}  // namespace game::testing

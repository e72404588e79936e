// Kick combat on the race scene as the game loads it.
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "race_riders_fixture.h"
#include "scenes/track_builder.h"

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

// The triggers riding on the bikes and riders (kick zones, receivers, boots) look for one
// another and for the track's volumes, never for the ground: they sit on a layer that does
// not meet the road's and terrain's meshes, which carry no tag any of them listens for. Each
// bike's solid parts still meet the ground, and the track's volumes still meet the bikes.
TEST_F(RaceRidersTest, TheRidersTriggersNeverMeetTheGroundAndEverythingElseStillDoes) {
  Race(0);
  RunTo(1.0);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(kTriggerLayer, kGroundLayer));
  int riding = 0, ground = 0;
  for (GameObject* o : world.AllObjects()) {
    for (engine::Collider* c : o->GetComponents<engine::Collider>()) {
      const engine::Rigidbody* body = c->attachedRigidbody();
      if (c->isTrigger && body) {
        ++riding;
        EXPECT_EQ(o->layer, kTriggerLayer) << o->name() << " under " << body->gameObject().name();
      }
      if (!c->isTrigger && body) {
        EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(o->layer, kGroundLayer)) << o->name();
      }
    }
    if (o->GetComponent<engine::MeshCollider>()) {
      ++ground;
      EXPECT_EQ(o->layer, kGroundLayer) << o->name();
      EXPECT_EQ(o->tag(), "Untagged") << o->name();
    }
  }
  EXPECT_GE(riding, 4 * 2) << "each bike's kick receiver and its rider's boots at least";
  EXPECT_GT(ground, 0);
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(kTriggerLayer, kTriggerLayer));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(kTriggerLayer, 0));
}

}  // namespace
}  // namespace game::testing

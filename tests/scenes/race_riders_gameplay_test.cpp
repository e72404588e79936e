// The alternative race scene "Gameplay": its four bikes ride the loop under BikeAI.
#include <cmath>

#include "platform/vehicles/bike_controller.h"
#include "race_riders_fixture.h"
#include "riders/bike_ai.h"
#include "scenes/gameplay_alt_scene.h"

namespace game::testing {
namespace {

using engine::GameObject;

TEST_F(RaceRidersTest, TheGameplaySceneBikesRideTheLoopUnderBikeAI) {
  // The fixture's build list has no Gameplay entry, so this list replaces it before the scene is
  // loaded by name.
  world.SetBuildList({{"Startup", [](engine::Scene&) { GameObject::Create("SceneRoot"); }},
                      {"Gameplay", BuildGameplayAltScene}});
  world.LoadScene("Gameplay");
  world.Frame();
  // Race() normally sets this mark but is not called here; RunTo counts its 150 seconds from it,
  // after the scene's first frame.
  start_ = engine::Time::time;
  RunTo(150);
  for (const char* name : {"bike1", "bike2", "bike3", "bike4"}) {
    GameObject& bike = Obj(name);
    SCOPED_TRACE(name);
    EXPECT_GE(bike.GetComponent<BikeAI>()->ind, 4) << "a lap of route points passed";
    const engine::Vector3 at = bike.transform().position();
    // Height catches a bike that dropped through the ground, x and z one that rode far off.
    EXPECT_GT(at.y, -1.0f) << "still on the ground";
    EXPECT_LT(std::fabs(at.x), 100.0f);
    EXPECT_LT(std::fabs(at.z), 100.0f);
  }
}

}  // namespace
}  // namespace game::testing

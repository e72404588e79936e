// The race's three ends reached on the real race scene through bodies and triggers: the
// autopilot riding a won race over the line, a player who sets off only after the rivals
// have finished and then rides the checkpoints and the line, and a bike landing on water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autoplay_fixture.h"
#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/vehicles/bike_controller.h"
#include "race/play.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::play;
using testing::AutoplayRace;

class RiddenResult : public AutoplayRace {
 protected:
  engine::World& world() { return runtime->world(); }
  engine::Rigidbody& Body() { return *session->race()->myBike->GetComponent<engine::Rigidbody>(); }
  static bool Playing(const char* sound) {
    GameObject* o = engine::World::current().FindPath(sound, true);
    return o && o->GetComponent<engine::AudioSource>()->isPlaying();
  }

  // Carries the player's bike through a gate's box along the gate's heading, a short step
  // each physics step, as riding through it would; the triggers do the rest.
  void RideThrough(const GameObject& gate) {
    engine::Rigidbody& body = Body();
    body.isKinematic = true;
    const engine::Transform& t = gate.transform();
    const Vector3 from = t.position() + Vector3{0, 1, 0} - t.forward() * 10.0f;
    body.transform().SetRotation(t.rotation());
    for (int step = 0; step <= 40; ++step) {
      body.transform().SetPosition(from + t.forward() * (0.5f * static_cast<float>(step)));
      world().Frame();
    }
    body.isKinematic = false;
  }
  // The open course checkpoint of the level, one at a time, then the finish line.
  void RideTheCourseAndTheLine() {
    play& p = *session->race();
    engine::Transform* forFinish = p.levels_hurdles[static_cast<size_t>(p.level)]->transform().Find("ForFinish");
    for (int guard = 0; guard < 20 && !p.finishPoint->activeInHierarchy(); ++guard) {
      GameObject* open = nullptr;
      for (engine::Transform* c : forFinish->children())
        if (c->gameObject().activeInHierarchy()) open = &c->gameObject();
      ASSERT_NE(open, nullptr) << "no checkpoint open and no finish line";
      RideThrough(*open);
    }
    ASSERT_TRUE(p.finishPoint->activeInHierarchy());
    RideThrough(*p.finishPoint);
  }
};

TEST_F(RiddenResult, AWonRaceOverTheLineBrakesTheBikeAndPays) {
  Open(0);
  if (HasFatalFailure()) return;
  engine::PlayerPrefs::SetInt("Sounds", 1);
  play& p = *session->race();
  game::GameManager& state = game::GameManager::Instance();
  while (!state.level_completed && !state.game_over && session->raceTime() < 300) session->Frame();
  ASSERT_TRUE(state.level_completed) << "the autopilot wins level 0";
  EXPECT_EQ(p.posCounter, 1);
  EXPECT_TRUE(p.myBike->GetComponent<engine::BikeController>()->stopInput);
  EXPECT_TRUE(Playing("WinSound"));
  // Past the line the finish's drag holds and the bike rolls to a stop.
  const float atTheLine = Body().velocity().magnitude();
  ASSERT_GT(atTheLine, 10.0f);
  const double decided = session->raceTime();
  while (session->raceTime() < decided + 2) {
    session->Frame();
    ASSERT_FLOAT_EQ(Body().drag, 5.0f) << "at " << session->raceTime() << " s";
  }
  EXPECT_LT(Body().velocity().magnitude(), atTheLine * 0.2f);
  while (session->raceTime() < decided + 10) session->Frame();
  EXPECT_TRUE(p.LevelCompleted->activeInHierarchy());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 100);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("levelAt"), 1);
}

TEST_F(RiddenResult, FinishingBehindTheThreeRivalsLoses) {
  Open(0);
  if (HasFatalFailure()) return;
  engine::PlayerPrefs::SetInt("Sounds", 1);
  play& p = *session->race();
  // The player waits at the start while the rivals ride their lap over their own line.
  while (p.posCounter < 3 && session->raceTime() < 250) world().Frame();
  ASSERT_EQ(p.posCounter, 3) << "the three rivals finish";
  RideTheCourseAndTheLine();
  if (HasFatalFailure()) return;
  game::GameManager& state = game::GameManager::Instance();
  EXPECT_EQ(p.posCounter, 4);
  EXPECT_TRUE(state.game_over);
  EXPECT_FALSE(state.level_completed);
  EXPECT_TRUE(Playing("LoseSound"));
  const double decided = session->raceTime();
  while (session->raceTime() < decided + 4.5) world().Frame();
  EXPECT_TRUE(p.LevelFailPanel->activeInHierarchy());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 0);
}

TEST_F(RiddenResult, ABikeFallingOnWaterEndsTheRaceAtOnce) {
  Open(0);
  if (HasFatalFailure()) return;
  RunTo(6);
  play& p = *session->race();
  GameObject* water = world().FindPath("Gameover/water", true);
  ASSERT_NE(water, nullptr);
  ASSERT_TRUE(water->activeInHierarchy());
  engine::Rigidbody& body = Body();
  // Coming down hard on its side, as off a jump: a bike rolling onto the water upright
  // stands on its wheels' rays, and only its body's touch counts.
  body.SetPosition(water->transform().position() + Vector3{0, 4, 0});
  body.SetRotation(engine::Quaternion::Euler(0, 30, 90));
  body.SetVelocity({0, -20, 0});
  game::GameManager& state = game::GameManager::Instance();
  for (int f = 0; f < 120 && !state.game_over; ++f) world().Frame();
  EXPECT_TRUE(state.game_over);
  EXPECT_EQ(p.posCounter, 0) << "no place: the race never reached the line";
  world().Frame();
  world().Frame();
  EXPECT_TRUE(p.LevelFailPanel->activeInHierarchy());
}

}  // namespace
}  // namespace app

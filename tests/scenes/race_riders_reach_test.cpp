// Kicks on the race scene as the game loads it: the player's boot and a rival's zone and boot
// reach as far as each other, a kick from either side throws the victim away from the
// kicker, and a downed rider's foot does nothing.
#include <string>

#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/rider_animation.h"
#include "race_riders_fixture.h"
#include "scenes/race_scene_parts.h"
#include "riders/assign_ik.h"
#include "riders/kick_handler.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

class KickReachTest : public RaceRidersTest {
 protected:
  // Level 3 started with the zones armed (rival 1 rides the Roadster there, whose kick reach
  // the distances below are for); the player's bike and rival 1 stand side by side at the start, `side` metres apart (positive: the rival on the player's right).
  // The other rivals are put well out of the way.
  void SideBySide(float side, bool rivalZones) {
    Race(3);
    RunTo(6.0);
    play& p = *play::playScript;
    me = p.myBike;
    rival = p.aiBikes[0];
    for (GameObject* r : p.aiBikes) r->GetComponent<engine::AIVehicleController>()->mayDrive = false;
    if (!rivalZones)
      for (const char* zone : {"Main/Player/LeftDetector", "Main/Player/RightDetector"})
        if (engine::Transform* z = rival->transform().Find(zone)) z->gameObject().SetActive(false);
    const Vector3 at = me->transform().position();
    right = me->transform().right();
    auto put = [&](GameObject& o, const Vector3& pos) {
      auto* body = o.GetComponent<engine::Rigidbody>();
      body->SetPosition(pos);
      body->SetRotation(me->transform().rotation());
      body->SetVelocity(Vector3::zero());
    };
    put(*rival, at + right * side);
    for (size_t i = 1; i < p.aiBikes.size(); ++i) put(*p.aiBikes[i], at + right * (25.0f * static_cast<float>(i)));
    RunTo(6.1);
  }
  KickHandler& PlayersKick() {
    return *dynamic_cast<KickHandler*>(me->GetComponentInChildren<engine::RiderAnimation>()->kickHandler);
  }
  bool RivalDown() { return rival->GetComponentInChildren<AssignIk>()->fallen(); }
  bool PlayerDown() { return me->GetComponentInChildren<engine::RiderAnimation>()->down(); }
  float Across(GameObject& o) { return Vector3::Dot(o.GetComponent<engine::Rigidbody>()->velocity(), right); }

  GameObject* me = nullptr;
  GameObject* rival = nullptr;
  Vector3 right;
};

// Beside each other at kicking distance, on either side: the player's kick knocks the rival
// off and throws it away from the player; left alone, the rival's zone starts its kick and
// that throws the player away from the rival. Out of reach, neither lands.
TEST_F(KickReachTest, EitherKickLandsFromEitherSideAndThrowsTheVictimAway) {
  struct Case {
    float side;
    bool lands;
  };
  for (const Case c : {Case{1.3f, true}, Case{-1.3f, true}, Case{0.9f, true}, Case{-1.5f, true}, Case{2.2f, false}, Case{-2.2f, false}}) {
    ASSERT_EQ(RivalBikeNumber(3, 0), 1) << "the cases are for the Roadster's reach";
    SCOPED_TRACE("rival " + std::to_string(c.side) + " m to the right");
    SideBySide(c.side, false);
    if (c.side > 0) PlayersKick().RightKick();
    else PlayersKick().LeftKick();
    RunTo(6.5);
    EXPECT_EQ(RivalDown(), c.lands);
    EXPECT_FALSE(PlayerDown());
    if (c.lands) {
      EXPECT_GT(Across(*rival) * c.side, 0.5f) << "thrown away from the player";
    }

    SideBySide(c.side, true);
    RunTo(6.5);
    EXPECT_EQ(PlayerDown(), c.lands) << "the rival kicks";
    EXPECT_FALSE(RivalDown());
    if (c.lands) {
      EXPECT_LT(Across(*me) * c.side, -0.5f) << "thrown away from the rival";
    }
  }
}

// Knocked down, the player's kick buttons do nothing and a rival beside it stays seated.
TEST_F(KickReachTest, ADownedPlayersFootDoesNothing) {
  SideBySide(1.3f, false);
  me->GetComponentInChildren<engine::RiderAnimation>()->ActiveRagdoll();
  RunTo(6.2);
  ASSERT_TRUE(PlayerDown());
  PlayersKick().RightKick();
  EXPECT_FALSE(PlayersKick().isRightKicked);
  RunTo(7.0);
  EXPECT_FALSE(RivalDown());
}

}  // namespace
}  // namespace game::testing

// Kicks land only in range and while kicking; the victim falls as a ragdoll and is put back.
#include <gtest/gtest.h>

#include <string>

#include "kick_combat_fixture.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/vehicle_controller.h"
#include "race/play.h"
#include "riders/assign_ik.h"
#include "riders/kick_handler.h"
#include "riders/kicker.h"
#include "riders/player_detector.h"
#include "riders_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

bool ControllersOn(const KickRider& r) {
  return r.bike->GetComponent<engine::AIVehicleController>()->enabled() &&
         r.bike->GetComponent<engine::VehicleController>()->enabled();
}

class KickCombatTest : public RidersTest {
 protected:
  // The race controller the player's kick asks for the rival bikes.
  void Race(std::initializer_list<KickRider*> rivals) {
    GameObject& o = GameObject::Create("timer");
    auto& p = o.AddComponent<play>();
    for (KickRider* r : rivals) p.aiBikes.push_back(r->bike);
  }
};

TEST_F(KickCombatTest, PlayersKickInRangeThrowsTheRivalOffAndItIsSeatedAgainLater) {
  KickRider player, rival;
  Vector3 seatPos;
  engine::Quaternion seatRot;
  Build([&] {
    player = MakePlayerRider({0, 0, 0});
    rival = MakeRival("Rival", {1.4f, 0, 0});
    Race({&rival});
  });
  seatPos = IkOf(rival).myPosition;
  seatRot = IkOf(rival).myRotation;
  ASSERT_TRUE(rival.riderBody->isKinematic);

  player.kick->RightKick();
  EXPECT_TRUE(player.kick->isRightKicked);
  EXPECT_TRUE(player.rider->GetComponent<engine::AudioSource>()->isPlaying());
  RunTo(0.5);
  EXPECT_TRUE(IkOf(rival).fallen());
  EXPECT_FALSE(rival.riderBody->isKinematic);
  EXPECT_FALSE(rival.animator->enabled());
  EXPECT_TRUE(rival.rider->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_FALSE(ControllersOn(rival));
  EXPECT_GT(rival.bikeBody->velocity().x, 1.0f);  // thrown along world +x
  EXPECT_EQ(player.rider->transform().Find("RightFoot")->gameObject().GetComponent<Kicker>()->temp1, rival.bike);
  EXPECT_EQ(player.rider->transform().Find("LeftFoot")->gameObject().GetComponent<Kicker>()->temp1, nullptr);

  RunTo(1.0);  // the clip has ended: the foot is back on its peg
  EXPECT_FALSE(player.kick->isRightKicked);
  EXPECT_EQ(RideOf(player).ikTargets.rightFoot, player.rightPeg);

  RunTo(3.2);
  EXPECT_TRUE(ControllersOn(rival));
  EXPECT_TRUE(IkOf(rival).fallen());  // the bike moves off before its rider is back
  RunTo(3.5);
  EXPECT_FALSE(IkOf(rival).fallen());
  EXPECT_TRUE(rival.animator->enabled());
  EXPECT_TRUE(rival.riderBody->isKinematic);
  EXPECT_FALSE(rival.rider->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_EQ(rival.rider->transform().parent(), IkOf(rival).mainBody);
  EXPECT_EQ(rival.rider->transform().localPosition(), seatPos);
  EXPECT_EQ(rival.rider->transform().localRotation(), seatRot);
}

TEST_F(KickCombatTest, NoKickLandsOutOfRangeOrWhileNotKicking) {
  KickRider player, far, touching;
  Build([&] {
    player = MakePlayerRider({0, 0, 0});
    far = MakeRival("Far", {3.0f, 0, 0});
    // Its receiver already holds the player's left boot.
    touching = MakeRival("Touching", {-0.6f, 0, 3.0f});
    Race({&far, &touching});
  });
  player.bike->transform().SetPosition({0, 0, 3.0f});  // the boot enters the receiver, not kicking
  RunTo(0.2);
  EXPECT_FALSE(IkOf(touching).fallen());
  player.kick->RightKick();  // swings away from the rival on the left and falls short of the far one
  RunTo(1.0);
  EXPECT_FALSE(IkOf(far).fallen());
  EXPECT_FALSE(IkOf(touching).fallen());
  EXPECT_TRUE(ControllersOn(far));
  EXPECT_EQ(far.bikeBody->velocity(), Vector3::zero());
}

// The push goes away from the kicker, across its heading, whichever way the bikes face.
TEST_F(KickCombatTest, KicksFromEitherSidePushTheVictimAwayFromTheKicker) {
  struct Case {
    bool right;
    float yaw;  // both bikes' heading
  };
  for (Case c : {Case{true, 0}, Case{false, 0}, Case{true, 90}, Case{false, 200}}) {
    SCOPED_TRACE(std::string(c.right ? "right" : "left") + " kick, heading " + std::to_string(c.yaw));
    const engine::Quaternion heading = engine::Quaternion::Euler(0, c.yaw, 0);
    const Vector3 side = heading * Vector3{c.right ? 1.0f : -1.0f, 0, 0};
    KickRider player, rival;
    Build([&] {
      player = MakePlayerRider({0, 0, 0});
      player.bike->transform().SetRotation(heading);
      rival = MakeRival("Rival", side * 1.4f);
      rival.bike->transform().SetRotation(heading);
      Race({&rival});
    });
    c.right ? player.kick->RightKick() : player.kick->LeftKick();
    RunTo(0.5);
    ASSERT_TRUE(IkOf(rival).fallen());
    Vector3 v = rival.bikeBody->velocity();
    EXPECT_GT(Vector3::Dot(v, side), 1.0f);
    EXPECT_NEAR(Vector3::Dot(v, heading * Vector3::forward()), 0.0f, 0.05f);
    // It tips over toward the push, not onto its nose.
    EXPECT_GT(Vector3::Dot(rival.bike->transform().up(), side), 0.02f);
  }
}

TEST_F(KickCombatTest, ARivalsKickPushesThePlayerAwayFromTheRival) {
  for (float x : {1.4f, -1.4f}) {
    SCOPED_TRACE(x);
    KickRider player, rival;
    Build([&] {
      player = MakePlayerRider({0, 0, 0});
      rival = MakeRival("Rival", {x, 0, 0});
    });
    x > 0 ? rival.kick->LeftKick() : rival.kick->RightKick();
    RunTo(0.5);
    ASSERT_TRUE(RideOf(player).fallen());
    EXPECT_LT(player.bikeBody->velocity().x * x, -1.0f);
  }
}

// Two rivals kicked a second apart: each comes back 3 s after its own kick, and a rival
// kicked again while down starts its count again.
TEST_F(KickCombatTest, EachKickedRivalComesBackOnItsOwnTimer) {
  KickRider a, b;
  Build([&] {
    a = MakeRival("A", {0, 0, 0});
    b = MakeRival("B", {10, 0, 0});
    Race({&a, &b});
  });
  GameObject& foot = GameObject::Create("Foot");
  auto& kicker = foot.AddComponent<Kicker>();
  kicker.isPlayer = true;
  auto kick = [&](const KickRider& r) {
    kicker.temp1 = r.bike;
    kicker.PlayerKick();
  };
  kick(a);
  RunTo(1.0);
  kick(b);
  RunTo(2.9);
  EXPECT_FALSE(ControllersOn(a));
  EXPECT_FALSE(ControllersOn(b));
  RunTo(3.1);
  EXPECT_TRUE(ControllersOn(a));
  EXPECT_FALSE(ControllersOn(b));  // not released by the first kick's timer
  kick(a);
  RunTo(4.1);
  EXPECT_TRUE(ControllersOn(b));
  EXPECT_FALSE(ControllersOn(a));
  RunTo(6.0);
  EXPECT_FALSE(ControllersOn(a));
  RunTo(6.2);
  EXPECT_TRUE(ControllersOn(a));
}

// A rider who is down cannot kick: the kick it had going ends with the fall, its foot goes
// dead, and neither the kick controls nor the zones start another until it is seated.
TEST_F(KickCombatTest, ADownedRiderCannotKick) {
  KickRider player, rival, other;
  Build([&] {
    player = MakePlayerRider({0, 0, 0});
    rival = MakeRival("Rival", {1.4f, 0, 0}, /*withZones=*/true);
    other = MakeRival("Other", {-30, 0, 0});
    Race({&rival, &other});
  });
  // The rival is knocked off mid-kick.
  rival.kick->RightKick();
  IkOf(rival).ActiveRagdoll();
  EXPECT_FALSE(rival.kick->isRightKicked);
  EXPECT_EQ(IkOf(rival).IKPoints.rightFoot, rival.rightPeg);
  rival.kick->LeftKick();
  EXPECT_FALSE(rival.kick->isLeftKicked);
  // Its boot lying in the player's receiver kicks nobody.
  rival.rider->transform().Find("LeftFoot")->gameObject().GetComponent<Kicker>()->OnTriggerEnter(
      *player.bike->transform().Find("KickReciever")->gameObject().GetComponent<engine::Collider>());
  Frames(2);
  EXPECT_FALSE(RideOf(player).fallen());

  // The player hit mid-kick: the kick ends as it falls, and the kick buttons' calls do
  // nothing from the hit on.
  player.kick->LeftKick();
  ASSERT_TRUE(player.kick->isLeftKicked);
  RideOf(player).ActiveRagdoll();
  player.kick->RightKick();
  EXPECT_FALSE(player.kick->isRightKicked);
  Frames(2);
  ASSERT_TRUE(RideOf(player).fallen());
  EXPECT_FALSE(player.kick->isLeftKicked);
  EXPECT_EQ(RideOf(player).ikTargets.leftFoot, player.leftPeg);
  player.kick->RightKick();
  EXPECT_FALSE(player.kick->isRightKicked);
  // Seated again after its rest, it kicks.
  RunTo(5.5);
  ASSERT_FALSE(RideOf(player).fallen());
  player.kick->RightKick();
  EXPECT_TRUE(player.kick->isRightKicked);
}

TEST_F(KickCombatTest, APlayersKickStopsAtTheFirstMissingPartOfTheVictim) {
  GameObject *bare = nullptr, *noAi = nullptr;
  AssignIk* rider = nullptr;
  Build([&] {
    bare = &GameObject::Create("Bare");
    bare->AddComponent<engine::Rigidbody>().useGravity = false;
    noAi = &GameObject::Create("NoAi");
    noAi->AddComponent<engine::Rigidbody>().useGravity = false;
    noAi->AddComponent<engine::VehicleController>();
    GameObject& seat = GameObject::Create("Player", &noAi->transform());
    seat.AddComponent<engine::Animator>().SetController(engine::RiderAnimatorController());
    rider = &seat.AddComponent<AssignIk>();
    rider->mainBody = &noAi->transform();
    Race({});
  });
  noAi->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 4});
  GameObject& foot = GameObject::Create("Foot");
  auto& kicker = foot.AddComponent<Kicker>();
  for (GameObject* victim : {bare, noAi}) {
    kicker.temp1 = victim;
    kicker.PlayerKick();
  }
  Frames(3);
  EXPECT_TRUE(rider->fallen());  // the ragdoll came before the missing controller
  EXPECT_TRUE(noAi->GetComponent<engine::VehicleController>()->enabled());
  EXPECT_GT(noAi->GetComponent<engine::Rigidbody>()->velocity().z, 3.0f);
  EXPECT_FALSE(kicker.IsInvoking("ResetToDefault"));
}

TEST_F(KickCombatTest, ArivalSeeingThePlayerKicksItOffForItsRestTime) {
  KickRider player, rival;
  Vector3 seat;
  Build([&] {
    player = MakePlayerRider({0, 0, 40});  // out of the zones while they arm
    rival = MakeRival("Rival", {1.4f, 0, 0}, /*withZones=*/true);
  });
  seat = RideOf(player).seatPosition();
  RunTo(5.1);
  player.bikeBody->SetPosition({0, 0, 0});  // into the rival's left zone
  RunTo(5.2);
  EXPECT_TRUE(rival.kick->isLeftKicked);
  EXPECT_FALSE(rival.kick->isRightKicked);
  EXPECT_FALSE(rival.rider->GetComponent<engine::AudioSource>());  // rivals kick silently
  RunTo(5.7);
  EXPECT_TRUE(RideOf(player).fallen());
  EXPECT_FALSE(player.riderBody->isKinematic);
  EXPECT_NEAR(RideOf(player).restTimer(), 5.0f, 0.6f);
  EXPECT_LT(player.bikeBody->velocity().x, -1.0f);  // away from the rival on its right
  EXPECT_FALSE(IkOf(rival).fallen());  // a rival's kick stops no controller
  // The kick shoves the bike against the rival, flush with its zone's edge: taken out of
  // reach, so no second kick starts the rest again.
  player.bikeBody->SetPosition({0, 0, 40});
  RunTo(11.0);
  EXPECT_FALSE(RideOf(player).fallen());
  EXPECT_TRUE(player.riderBody->isKinematic);
  EXPECT_EQ(player.riderBody->transform().parent(), &player.bike->transform());
  EXPECT_EQ(player.riderBody->transform().localPosition(), seat);
}

// The zone's rule, fed its trigger directly.
TEST_F(KickCombatTest, DetectorsArmAfterFiveSecondsAndNeverRestartAKickOfTheirSide) {
  KickRider player, rival;
  Build([&] {
    player = MakePlayerRider({0, 0, 40});
    rival = MakeRival("Rival", {1.4f, 0, 0}, true);
  });
  auto* playerBox = player.bike->GetComponent<engine::Collider>();
  auto& receiver = *player.bike->transform().Find("KickReciever")->gameObject().GetComponent<engine::Collider>();
  auto& left = *rival.rider->transform().Find("LeftDetector")->gameObject().GetComponent<PlayerDetector>();
  auto& right = *rival.rider->transform().Find("RightDetector")->gameObject().GetComponent<PlayerDetector>();
  EXPECT_EQ(left.kickHandler, rival.kick);

  right.OnTriggerEnter(*playerBox);
  EXPECT_FALSE(rival.kick->isRightKicked);  // not armed yet
  RunTo(5.05);
  right.OnTriggerEnter(receiver);  // not the player's tag
  EXPECT_FALSE(rival.kick->isRightKicked);
  right.OnTriggerEnter(*playerBox);
  ASSERT_TRUE(rival.kick->isRightKicked);
  EXPECT_EQ(IkOf(rival).IKPoints.rightFoot, nullptr);  // left to the kick clip
  rival.animator->ResetTrigger("RightKick");
  right.OnTriggerEnter(*playerBox);
  EXPECT_FALSE(rival.animator->GetTrigger("RightKick"));  // no second kick
  left.OnTriggerEnter(*playerBox);
  EXPECT_TRUE(rival.kick->isLeftKicked);
  EXPECT_TRUE(rival.animator->GetTrigger("LeftKick") || rival.animator->currentState() == "LeftKick");
}

}  // namespace
}  // namespace game::testing

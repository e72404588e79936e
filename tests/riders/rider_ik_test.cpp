// The IK seat and the ragdoll switch of rival riders.
#include <gtest/gtest.h>

#include "kick_combat_fixture.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "riders/assign_ik.h"
#include "riders/enable_ragdoll.h"
#include "riders_fixture.h"

namespace game::testing {
namespace {

using engine::AvatarIKGoal;
using engine::GameObject;

class RiderIkTest : public RidersTest {};

TEST_F(RiderIkTest, IkPullsToTargetsAndInactiveIkOnlyReleasesTheRightHand) {
  KickRider rival;
  GameObject* grip = nullptr;
  Build([&] {
    rival = MakeRival("Rival", {0, 0, 0});
    grip = &GameObject::Create("Grip", &rival.bike->transform());
    grip->transform().SetLocalPosition({-0.3f, 1.0f, 0.5f});
    // Only the left hand gets a target here; the right hand is left without one to show what
    // happens to its weight.
    IkOf(rival).IKPoints.leftHand = &grip->transform();
  });
  engine::Animator& a = *rival.animator;
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), grip->transform().position());
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightFoot), rival.rightPeg->position());
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);  // no target: weight without a goal

  IkOf(rival).ikActive = false;
  // The flag has no effect until the next frame, when the weights are written again.
  Frames(1);
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_EQ(a.GetIKRotationWeight(AvatarIKGoal::RightHand), 0.0f);
  // These goals keep the weight of 1 they had while IK was active, because switching it off clears
  // the right hand alone.
  for (AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot})
    EXPECT_EQ(a.GetIKPositionWeight(g), 1.0f);
}

// Each kick schedules its own recovery 3.3 s later. Kicks at 0 s and 2.0 s therefore recover at
// about 3.3 s and 5.3 s, and the first recovery already puts the rider back although the second
// kick came in between.
TEST_F(RiderIkTest, AssignIkKeepsTriggersThroughTheSwitchAndASecondKickKeepsTheFirstRecovery) {
  KickRider rival;
  Build([&] { rival = MakeRival("Rival", {0, 0, 0}, /*withZones=*/true); });
  auto* zone = rival.rider->transform().Find("LeftDetector")->gameObject().GetComponent<engine::BoxCollider>();
  AssignIk& ik = IkOf(rival);
  ik.ActiveRagdoll();
  // The detector zone has to stay on both while the rider is down and after he recovers.
  EXPECT_TRUE(zone->enabled());
  RunTo(2.0);
  ik.ActiveRagdoll();
  RunTo(3.4);
  EXPECT_FALSE(ik.fallen());  // 3.3 s after the first kick
  EXPECT_TRUE(zone->enabled());
  EXPECT_TRUE(rival.riderBody->isKinematic);
  RunTo(4.0);
  EXPECT_TRUE(ik.fallen() == false && rival.animator->enabled());
  RunTo(5.4);  // the second kick's own recovery
  EXPECT_FALSE(ik.fallen());
}

TEST_F(RiderIkTest, WithoutMainBodyTheRiderStaysWhereItFell) {
  KickRider rival;
  Build([&] { rival = MakeRival("Rival", {0, 0, 0}); });
  IkOf(rival).mainBody = nullptr;
  // Detaches the rider while keeping his world position, as if thrown off. If he still has no
  // parent after the recovery time, nothing has put him back on the bike.
  rival.rider->transform().SetParent(nullptr, true);
  IkOf(rival).ActiveRagdoll();
  RunTo(3.5);
  EXPECT_EQ(rival.rider->transform().parent(), nullptr);
  // The missing reference costs only the return to the bike; the body is still taken out of the
  // physics simulation.
  EXPECT_TRUE(rival.riderBody->isKinematic);
  EXPECT_TRUE(Logged("mainBody is not set"));
}

TEST_F(RiderIkTest, EnableRagdollSwitchesTriggersTooAndBndaDownThrowsTheRiderOff) {
  GameObject *bike = nullptr, *rider = nullptr;
  engine::BoxCollider* foot = nullptr;
  EnableRagdoll* ragdoll = nullptr;
  Build([&] {
    bike = &GameObject::Create("Bike");
    rider = &GameObject::Create("Rider", &bike->transform());
    auto& body = rider->AddComponent<engine::Rigidbody>();
    // The rider begins in the riding state, with a kinematic body and colliders off, so the checks
    // after Build can only pass if the component's start switched the ragdoll on.
    body.isKinematic = true;
    body.useGravity = false;
    rider->AddComponent<engine::CapsuleCollider>().SetEnabled(false);
    GameObject& f = GameObject::Create("Foot", &rider->transform());
    foot = &f.AddComponent<engine::BoxCollider>();
    foot->isTrigger = true;
    foot->SetEnabled(false);
    ragdoll = &rider->AddComponent<EnableRagdoll>();
  });
  EXPECT_TRUE(foot->enabled());
  EXPECT_TRUE(rider->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_FALSE(rider->GetComponent<engine::Rigidbody>()->isKinematic);
  // Switching the ragdoll on at the start does not detach the rider; that happens only through
  // bndaDown below.
  EXPECT_EQ(rider->transform().parent(), &bike->transform());
  // Puts the colliders off again, so that the later check on the foot shows the effect of bndaDown
  // and not a leftover from the start.
  ragdoll->DisableRagdoll(false);
  EXPECT_FALSE(foot->enabled());
  ragdoll->bndaDown = true;
  // The flag is polled, so setting it does nothing until a frame has run.
  Frames(1);
  EXPECT_EQ(rider->transform().parent(), nullptr);
  EXPECT_TRUE(foot->enabled());
  EXPECT_FALSE(rider->GetComponent<engine::Rigidbody>()->isKinematic);
}

}  // namespace
}  // namespace game::testing

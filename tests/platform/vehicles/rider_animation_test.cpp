// The player's rider: thrown off by a hit or a crash, back on the seat after its rest, kicks
// ending through the animation, the IK pass and the ragdoll switch.
#include "platform/vehicles/rider_animation.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/rider_kick_handler.h"
#include "vehicle_fixture.h"

namespace engine {
namespace {

class FakeKicks : public RiderKickHandler {
 public:
  bool left = true, right = true;
  Transform* leftRest = nullptr;
  Transform* rightRest = nullptr;
  void EndLeftKick() override { left = false; }
  void EndRightKick() override { right = false; }
  Transform* LeftFootRest() const override { return leftRest; }
  Transform* RightFootRest() const override { return rightRest; }
};

class RiderTest : public testing::VehicleTest {
 protected:
  // A bike with a seat, a rider on it (animator, torso body, a kicking-foot trigger, a head
  // that casts the crash ray) and the rider animation.
  void MakeScene(const std::function<void()>& more = {}) {
    Build([&] {
      testing::Ground();
      bike = &testing::BikeBody("Bike");
      bc = &bike->AddComponent<BikeController>();
      seat = &GameObject::Create("Seat", &bike->transform());
      seat->transform().SetLocalPosition({0, 1.0f, -0.2f});
      bc->riderMount = seat;
      rider = &GameObject::Create("Rider", &seat->transform());
      rider->transform().SetLocalPosition({0, 0.1f, 0.05f});
      rider->transform().SetLocalRotation(Quaternion::Euler(5, 0, 0));
      torso = &GameObject::Create("Torso", &rider->transform());
      torso->transform().SetLocalPosition({0, 0.4f, 0});
      torsoBody = &torso->AddComponent<Rigidbody>();
      torsoBody->mass = 40;
      torsoCollider = &torso->AddComponent<BoxCollider>();
      torsoCollider->size = {0.4f, 0.6f, 0.3f};
      GameObject& foot = GameObject::Create("Foot", &rider->transform());
      footTrigger = &foot.AddComponent<BoxCollider>();
      footTrigger->isTrigger = true;
      head = &GameObject::Create("Head", &rider->transform());
      head->transform().SetLocalPosition({0, 0.9f, 0.2f});
      animator = &rider->AddComponent<Animator>();
      animator->SetController(RiderAnimatorController());
      ra = &rider->AddComponent<RiderAnimation>();
      ra->eventPoint = head;
      ra->kickHandler = &kicks;
      if (more) more();
    });
    Physics::IgnoreCollisionsWithin(bike->transform());
  }

  FakeKicks kicks;
  GameObject *bike = nullptr, *seat = nullptr, *rider = nullptr, *torso = nullptr, *head = nullptr;
  BikeController* bc = nullptr;
  Rigidbody* torsoBody = nullptr;
  BoxCollider *torsoCollider = nullptr, *footTrigger = nullptr;
  Animator* animator = nullptr;
  RiderAnimation* ra = nullptr;
};

TEST_F(RiderTest, AHitThrowsTheRiderOnTheNextFrameAndTheRestPutsItBackOnTheSeat) {
  MakeScene();
  Seconds(0.5f);
  EXPECT_TRUE(torsoBody->isKinematic) << "seated, the body parts ride along";
  EXPECT_FALSE(torsoCollider->enabled());
  ra->ActiveRagdoll();
  EXPECT_TRUE(ra->hitRequest());
  EXPECT_TRUE(animator->enabled()) << "nothing happens at the call";
  Frames(1);
  EXPECT_FALSE(ra->hitRequest());
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(torsoBody->isKinematic);
  EXPECT_TRUE(torsoCollider->enabled());
  EXPECT_TRUE(footTrigger->enabled());
  EXPECT_TRUE(bc->crashed);
  EXPECT_NEAR(ra->restTimer(), 5.0f, 0.02f);
  EXPECT_EQ(rider->transform().parent(), &seat->transform()) << "a hit does not detach the rider";

  Seconds(2);
  ra->ActiveRagdoll();  // hit again while down: the rest starts over
  Frames(1);
  EXPECT_NEAR(ra->restTimer(), 5.0f, 0.02f);

  bike->transform().SetRotation(Quaternion::Euler(0, 40, 75));  // the bike went down on its side
  Seconds(4.9f);
  EXPECT_TRUE(ra->fallen());
  float rise = 0, headingWhenDown = 0;
  for (int i = 0; i < 20; ++i) {
    if (ra->fallen()) headingWhenDown = testing::HeadingOf(bike->transform());
    Frames(1);
    if (!ra->fallen()) rise = std::max(rise, bike->GetComponent<Rigidbody>()->velocity().y);
  }
  EXPECT_FALSE(ra->fallen());
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(torsoBody->isKinematic);
  EXPECT_FALSE(torsoCollider->enabled());
  EXPECT_EQ(rider->transform().parent(), &seat->transform());
  EXPECT_EQ(rider->transform().localPosition(), ra->seatPosition());
  EXPECT_NEAR(Quaternion::Angle(rider->transform().localRotation(), Quaternion::Euler(5, 0, 0)), 0, 0.01);
  EXPECT_FALSE(bc->crashed);
  EXPECT_GT(bike->transform().up().y, 0.97f) << "the bike is put upright";
  EXPECT_NEAR(testing::HeadingOf(bike->transform()), headingWhenDown, 2) << "keeping its heading";
  EXPECT_GT(rise, 0.4f) << "and lifted";
}

struct CrashCase {
  const char* name;
  float maxSpeed;      // km/h the bike can reach
  bool allowed;        // what the game's hook says
  bool throws;
};

class CrashOnImpact : public RiderTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashOnImpact, RunningIntoSomethingAtSpeedThrowsTheRiderOff) {
  const CrashCase& c = GetParam();
  AudioSource* crash = nullptr;
  MakeScene([&] {
    // A bar across the road at head height: the bike passes under it, the rider does not.
    GameObject& bar = GameObject::Create("Bar");
    bar.transform().SetPosition({0, 2.1f, 120});
    bar.AddComponent<BoxCollider>().size = {10, 0.4f, 0.4f};
    crash = &rider->AddComponent<AudioSource>();
    crash->playOnAwake = false;
    crash->clip = AudioClip::Create("crash", std::vector<float>(44100, 0.1f));
    ra->crashSound = crash;
  });
  bc->maxSpeed = c.maxSpeed;
  bool allowed = c.allowed;
  ra->crashOnImpactAllowed = [&] { return allowed; };
  bc->throttle = 1;
  bool thrown = false;
  for (int i = 0; i < 60 * 20 && !thrown; ++i) {
    Frames(1);
    thrown = ra->fallen();
  }
  EXPECT_EQ(thrown, c.throws);
  if (c.throws) {
    EXPECT_EQ(rider->transform().parent(), nullptr) << "a crash throws the rider clear";
    EXPECT_TRUE(crash->isPlaying());
    EXPECT_TRUE(bc->crashed);
  } else {
    EXPECT_EQ(rider->transform().parent(), &seat->transform());
    EXPECT_FALSE(crash->hasSound());
    ra->ActiveRagdoll();  // a hit still throws it whatever the hook says
    Frames(1);
    EXPECT_TRUE(ra->fallen());
  }
}

// Down, the rider's ray keeps meeting things as the riderless bike rolls on fast: only a
// seated rider crashes, so the rest still ends on time.
TEST_F(RiderTest, AFallenRiderIsNotThrownAgainWhileTheBikeRollsOn) {
  GameObject* wall = nullptr;
  MakeScene([&] {
    wall = &GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>().size = {10, 10, 0.4f};
    wall->transform().SetPosition({0, 0, 500});
  });
  ra->ActiveRagdoll();
  Frames(1);
  ASSERT_TRUE(ra->fallen());
  const int restFrames = static_cast<int>(ra->restTime * 60) + 30;
  for (int i = 0; i < restFrames && ra->fallen(); ++i) {
    // Something a metre ahead of the head, and the bike well over the crash speed.
    Transform& head = ra->eventPoint->transform();
    wall->transform().SetPosition(head.position() + head.forward() * 0.6f);
    bike->GetComponent<Rigidbody>()->SetVelocity(bike->transform().forward() * 30.0f);
    Frames(1);
  }
  EXPECT_FALSE(ra->fallen());
  EXPECT_EQ(rider->transform().parent(), &seat->transform());
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashOnImpact,
                         ::testing::Values(CrashCase{"fast", 120, true, true}, CrashCase{"slow", 40, true, false},
                                           CrashCase{"raceWon", 120, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiderTest, TheEndOfAKickClipEndsTheKickAndPutsTheFootBack) {
  Transform* leftRest = nullptr;
  Transform* rightRest = nullptr;
  MakeScene([&] {
    leftRest = &GameObject::Create("LeftPeg", &bike->transform()).transform();
    rightRest = &GameObject::Create("RightPeg", &bike->transform()).transform();
  });
  kicks.leftRest = leftRest;
  kicks.rightRest = rightRest;
  ra->ikTargets.leftFoot = nullptr;  // a kick frees the foot
  animator->SetTrigger("LeftKick");
  Seconds(0.3f);
  EXPECT_TRUE(kicks.left) << "still kicking half way through the clip";
  Seconds(0.5f);
  EXPECT_FALSE(kicks.left);
  EXPECT_EQ(ra->ikTargets.leftFoot, leftRest);
  EXPECT_TRUE(kicks.right);
  ra->OnRightClipEnd();
  EXPECT_FALSE(kicks.right);
  EXPECT_EQ(ra->ikTargets.rightFoot, rightRest);
}

TEST_F(RiderTest, TheIKPassPullsHandsAndFeetToTheirTargets) {
  Transform* grip = nullptr;
  Transform* peg = nullptr;
  MakeScene([&] {
    grip = &GameObject::Create("Grip", &bike->transform()).transform();
    grip->SetLocalPosition({0.3f, 1.1f, 0.5f});
    peg = &GameObject::Create("Peg", &bike->transform()).transform();
    peg->SetLocalPosition({-0.2f, 0.4f, 0});
  });
  ra->ikTargets.rightHand = grip;
  ra->ikTargets.leftFoot = peg;
  Frames(2);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
  EXPECT_LT(Vector3::Distance(animator->GetIKPosition(AvatarIKGoal::RightHand), grip->position()), 1e-3f);
  EXPECT_LT(Vector3::Distance(animator->GetIKPosition(AvatarIKGoal::LeftFoot), peg->position()), 1e-3f);
  ra->ikActive = false;
  Frames(1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
  EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 0);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1) << "only the right hand lets go";
}

TEST_F(RiderTest, TheRagdollSwitchLeavesTriggersAlone) {
  MakeScene();
  footTrigger->SetEnabled(false);
  ra->DisableRagdoll(true);
  EXPECT_FALSE(torsoBody->isKinematic);
  EXPECT_TRUE(torsoCollider->enabled());
  EXPECT_FALSE(footTrigger->enabled());
  footTrigger->SetEnabled(true);
  ra->DisableRagdoll(false);
  EXPECT_TRUE(torsoBody->isKinematic);
  EXPECT_FALSE(torsoCollider->enabled());
  EXPECT_TRUE(footTrigger->enabled());
}

// The switch runs every frame the rider sits, so it keeps its lists of parts: each change to
// the rider's make-up between two switches must still reach the next one.
TEST_F(RiderTest, TheRagdollSwitchFollowsPartsAddedMovedOffOrDestroyed) {
  MakeScene();
  ra->DisableRagdoll(false);  // the lists are gathered here

  // A part added below the rider (two levels down) is switched with the rest.
  GameObject& arm = GameObject::Create("Arm", &torso->transform());
  auto& armBody = arm.AddComponent<Rigidbody>();
  auto& armCollider = arm.AddComponent<BoxCollider>();
  ra->DisableRagdoll(true);
  EXPECT_FALSE(armBody.isKinematic);
  EXPECT_TRUE(armCollider.enabled());
  EXPECT_FALSE(torsoBody->isKinematic);

  // A part taken off the rider is left as it was.
  arm.transform().SetParent(&bike->transform());
  ra->DisableRagdoll(false);
  EXPECT_FALSE(armBody.isKinematic);
  EXPECT_TRUE(armCollider.enabled());
  EXPECT_TRUE(torsoBody->isKinematic);

  // One put back under it is switched again; a trigger made solid counts as solid.
  arm.transform().SetParent(&rider->transform());
  footTrigger->isTrigger = false;
  ra->DisableRagdoll(false);
  EXPECT_TRUE(armBody.isKinematic);
  EXPECT_FALSE(armCollider.enabled());
  EXPECT_FALSE(footTrigger->enabled());

  // Destroyed parts drop out of the lists (the sanitizer build sees a stale one).
  GameObject::DestroyImmediate(torso);
  GameObject::DestroyImmediate(&arm);
  ra->DisableRagdoll(true);
  EXPECT_TRUE(footTrigger->enabled());
  Frames(3);
}

}  // namespace
}  // namespace engine

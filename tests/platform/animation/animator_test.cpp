/*
 * Steps an Animator through small worlds in frames of 1/60 s and checks its state, clip time,
 * events, IK goals and logged complaints. A test builds a rider with MakeRider, sets parameters,
 * runs frames and reads the result; a parameter change shows in the state only after a frame. Clip
 * events travel by name from the controller to operations registered in a component's StaticClass,
 * so the two spellings must agree. The call order is recorded in a static list that outlives each
 * test, which is why MakeRider empties it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/class_info.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace engine;

namespace {

// One list for the whole test program, since the static inside lives until exit. Entries from an
// earlier test remain until someone clears them.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// Stands in for a rider's IK component: clip-end handlers and the IK pass.
class RiderIK : public Component {
  ENGINE_COMPONENT(RiderIK)
 public:
  Animator* animator = nullptr;
  Vector3 handTarget{0, 1, 1};
  // While true, each IK pass writes full weights again and would overwrite a weight chosen by a
  // test. Turn it off to see what the animator keeps by itself.
  bool setWeights = true;
  int leftEnds = 0, rightEnds = 0, loops = 0, ikLayer = -1;
  void OnLeftClipEnd() { ++leftEnds; Trace().push_back("left end"); }
  void OnRightClipEnd() { ++rightEnds; }
  void OnLoop() { ++loops; }
  void Update() override { Trace().push_back("update"); }
  void LateUpdate() override { Trace().push_back("late"); }
  // Notes the layer and the call before the early return, so the pass is recorded even when no
  // goals are set.
  void OnAnimatorIK(int layer) override {
    ikLayer = layer;
    Trace().push_back("ik");
    if (!setWeights) return;
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
    animator->SetIKPosition(AvatarIKGoal::RightHand, handTarget);
    animator->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
  }
};
const ClassInfo& RiderIK::StaticClass() {
  // These strings are what the controller's events look up. Renaming one here without changing
  // RiderController would cut the event off from its handler.
  static const ClassInfo info = std::move(ClassInfo::Of<RiderIK>("RiderIK")
                                              .Op("OnLeftClipEnd", &RiderIK::OnLeftClipEnd)
                                              .Op("OnRightClipEnd", &RiderIK::OnRightClipEnd)
                                              .Op("OnLoop", &RiderIK::OnLoop));
  return info;
}

// Builds the graph with Ride at its centre: kicks, Air, Fast and Wave are entered from it, and Win
// from any state. Wave and Win have no way out of their own, so a test that enters them stays
// there until Play, a reset or, for Wave, the Win trigger.
std::shared_ptr<AnimatorController> RiderController() {
  auto c = std::make_shared<AnimatorController>("Rider");
  c->AddTrigger("LeftKick").AddTrigger("RightKick").AddTrigger("Win").AddBool("Grounded", true).AddFloat("Speed").AddInt("Gesture");
  c->AddState("Ride", 1.0f, true).AddEvent(0.5f, "OnLoop");
  c->AddState("LeftKick", 0.6f, false).AddEventAtEnd("OnLeftClipEnd");
  c->AddState("RightKick", 0.6f, false).AddEventAtEnd("OnRightClipEnd");
  c->AddState("Air", 1.0f, true);
  c->AddState("Fast", 1.0f, true);
  c->AddState("Wave", 1.0f, false);
  c->AddState("Win", 2.0f, false);
  c->AddTransition("Ride", "LeftKick").If("LeftKick");
  c->AddTransition("Ride", "RightKick").If("RightKick");
  // No parameter is involved: the kick returns to Ride once its clip has played through, which is
  // also when its end event is due.
  c->AddTransition("LeftKick", "Ride").ExitTime(1.0f);
  c->AddTransition("RightKick", "Ride").ExitTime(1.0f);
  c->AddTransition("Ride", "Air").IfNot("Grounded");
  c->AddTransition("Air", "Ride").If("Grounded");
  // The limit itself does not count: a Speed of 50 stays in Ride and 50.5 moves to Fast.
  c->AddTransition("Ride", "Fast").Greater("Speed", 50);
  c->AddTransition("Fast", "Ride").Less("Speed", 50);
  c->AddTransition("Ride", "Wave").Equals("Gesture", 2);
  c->AddAnyStateTransition("Win").If("Win");
  return c;
}

struct Rider {
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  RiderIK* ik = nullptr;
};

// The default argument is evaluated at each call, so every rider made without a controller gets a
// fresh one. A test that wants to alter the graph later must pass its own, because the animator
// holds it as const.
Rider MakeRider(World& w, std::shared_ptr<const AnimatorController> c = RiderController()) {
  Rider r;
  w.BuildScene("race", [&](Scene&) {
    r.object = &GameObject::Create("Player");
    r.animator = &r.object->AddComponent<Animator>();
    r.animator->SetController(c);
    r.ik = &r.object->AddComponent<RiderIK>();
    r.ik->animator = r.animator;
  });
  // Cleared after the scene is built, so the trace starts with the first frame the test runs.
  Trace().clear();
  return r;
}

}  // namespace

TEST(Animator, TriggerStartsAKickWhoseEndReachesTheNamedOperation) {
  World w;
  Rider r = MakeRider(w);
  EXPECT_EQ(r.animator->currentState(), "Ride");
  r.animator->SetTrigger("LeftKick");
  w.Frame();
  EXPECT_EQ(r.animator->currentState(), "LeftKick");
  EXPECT_FALSE(r.animator->GetTrigger("LeftKick"));  // used up by the transition
  // The kick began at time 0 in the previous frame, so this reaches 35/60 s. The next frame makes
  // 36/60 = 0.6 s, where the end event and the return to Ride fall together.
  w.RunFrames(35);  // 0.583 s of a 0.6 s clip
  EXPECT_EQ(r.ik->leftEnds, 0);
  EXPECT_LT(r.animator->normalizedTime(), 1.0f);
  w.Frame();
  EXPECT_EQ(r.ik->leftEnds, 1);
  EXPECT_EQ(r.animator->currentState(), "Ride");  // the exit-time transition at the clip's end
  // A further second back in Ride shows that the end event fired once for the kick and is not
  // repeated.
  w.RunFrames(60);
  EXPECT_EQ(r.ik->leftEnds, 1);
  EXPECT_EQ(r.ik->rightEnds, 0);
}

TEST(Animator, NonLoopingClipHoldsAtItsEndAndLoopingClipRepeatsItsEvents) {
  World w;
  Rider r = MakeRider(w);
  // The event is passed at 0.5, 1.5 and 2.5 s, the last of them on the final frame, hence three
  // calls.
  w.RunFrames(150);  // 2.5 s of a looping 1 s clip with an event at 0.5 s
  EXPECT_EQ(r.ik->loops, 3);
  r.animator->Play("Wave");
  // Normalized time keeps counting past the end of a clip that does not loop: 90 frames over a 1 s
  // clip give 1.5.
  w.RunFrames(90);
  AnimatorStateInfo info = r.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Wave"));
  EXPECT_FALSE(info.loop);
  EXPECT_GE(info.normalizedTime, 1.0f);  // finished, still there
  EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3f);
}

TEST(Animator, ConditionsOnBoolsFloatsIntegersAndAnyState) {
  World w;
  Rider r = MakeRider(w);
  struct Step {
    std::function<void(Animator&)> set;
    const char* state;
  };
  // The steps form one chain, each starting from the state the last one left, so their order
  // matters. Ride must be regained before Speed or Gesture is tried, and Win comes last because
  // nothing leads out of it.
  const Step steps[] = {
      {[](Animator& a) { a.SetBool("Grounded", false); }, "Air"},
      {[](Animator& a) { a.SetBool("Grounded", true); }, "Ride"},
      {[](Animator& a) { a.SetFloat("Speed", 50); }, "Ride"},  // not above 50
      {[](Animator& a) { a.SetFloat("Speed", 50.5f); }, "Fast"},
      {[](Animator& a) { a.SetFloat("Speed", 10); }, "Ride"},
      {[](Animator& a) { a.SetInteger("Gesture", 2); }, "Wave"},
      {[](Animator& a) { a.SetTrigger("Win"); }, "Win"},
  };
  for (const Step& s : steps) {
    s.set(*r.animator);
    w.Frame();
    EXPECT_EQ(r.animator->currentState(), s.state);
  }
  // Win may not restart itself; the trigger stays set until something uses it.
  r.animator->SetTrigger("Win");
  // Win lasts 2 s, or 120 frames, so ten frames give 10/120. A restart on the first of them would
  // leave only 9/120, which the tolerance is tight enough to catch.
  w.RunFrames(10);
  EXPECT_NEAR(r.animator->normalizedTime(), 10.0f / 120.0f, 1e-3f);
  EXPECT_TRUE(r.animator->GetTrigger("Win"));
  r.animator->ResetTrigger("Win");
  EXPECT_FALSE(r.animator->GetTrigger("Win"));
}

// The animator works out once which parameters each transition reads; a controller that
// gains a transition, or a condition on one, after it was set must still be read in full.
TEST(Animator, TransitionsAddedOrGrownAfterTheControllerIsSetCount) {
  World w;
  auto c = RiderController();
  Rider r = MakeRider(w, c);
  w.Frame();
  // The reference is kept so that a condition can be added to this same transition further down.
  AnimatorTransition& late = c->AddTransition("Ride", "Air").Equals("Gesture", 5);
  // 30 lies below the 50 that leads to Fast and above the 20 demanded later, so the same value
  // lets the first move to Air happen and blocks the second.
  r.animator->SetFloat("Speed", 30);
  r.animator->SetInteger("Gesture", 5);
  w.Frame();
  EXPECT_EQ(r.animator->currentState(), "Air");
  // Grounded is still true, so Air leads back to Ride. Clearing Gesture first keeps the added
  // transition from firing again at once.
  r.animator->SetInteger("Gesture", 0);
  w.Frame();
  ASSERT_EQ(r.animator->currentState(), "Ride");

  // Conditions on one transition must all hold: with Gesture 5 and Speed 30 the rider now stays in
  // Ride, and at Speed 10 it goes.
  late.Less("Speed", 20);
  r.animator->SetInteger("Gesture", 5);
  w.Frame();
  EXPECT_EQ(r.animator->currentState(), "Ride") << "the condition added later holds it back";
  r.animator->SetFloat("Speed", 10);
  w.Frame();
  EXPECT_EQ(r.animator->currentState(), "Air");
}

TEST(Animator, DisabledAnimatorHoldsStillAndAFreshObjectStartsOver) {
  World w;
  Rider r = MakeRider(w);
  r.animator->SetTrigger("RightKick");
  w.RunFrames(10);
  float t = r.animator->normalizedTime();
  r.animator->SetEnabled(false);  // a rider thrown off as a ragdoll
  Trace().clear();
  w.RunFrames(60);
  EXPECT_EQ(r.animator->currentState(), "RightKick");
  // Compared exactly, because a disabled animator must not advance at all, not even by a rounding
  // error.
  EXPECT_EQ(r.animator->normalizedTime(), t);
  EXPECT_EQ(r.ik->rightEnds, 0);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "ik"), 0);
  r.animator->SetEnabled(true);
  // One second is more than the 0.6 s clip needs, so the held kick finishes and reports its end
  // once.
  w.RunFrames(60);
  EXPECT_EQ(r.ik->rightEnds, 1);

  r.animator->SetTrigger("LeftKick");
  r.animator->SetFloat("Speed", 20);
  w.Frame();
  // Switching the whole object off and on discards state and parameters, whereas disabling just
  // the component above kept them. No frame runs in between, so the reset is visible at once.
  r.object->SetActive(false);
  r.object->SetActive(true);
  EXPECT_EQ(r.animator->currentState(), "Ride");
  EXPECT_EQ(r.animator->GetFloat("Speed"), 0.0f);
}

TEST(Animator, IKPassRunsBetweenUpdateAndLateUpdateAndKeepsGoals) {
  World w;
  Rider r = MakeRider(w);
  GameObject& hand = GameObject::Create("RightHand", &r.object->transform());
  // This is the animated pose the goals blend from. It differs from the target in x and z, so a
  // partial weight can be told from none or full.
  hand.transform().SetLocalPosition({0.4f, 1, 0});
  r.animator->BindGoalBone(AvatarIKGoal::RightHand, &hand.transform());
  w.Frame();
  // The order matters to game code: Update can choose a target before the pass, and LateUpdate
  // sees the result of it.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update", "ik", "late"}));
  EXPECT_EQ(r.ik->ikLayer, 0);
  const IKGoalState& g = r.animator->ikGoal(AvatarIKGoal::RightHand);
  EXPECT_EQ(g.solvedPosition, Vector3(0, 1, 1));
  EXPECT_EQ(hand.transform().position(), Vector3(0, 1, 1));

  // Weights set once stay set; a half weight pulls halfway from the animated pose.
  r.ik->setWeights = false;
  // Halfway between (0.4, 1, 0) and (0, 1, 1) is (0.2, 1, 0.5). The earlier frame left the hand on
  // the target, so blending from that place instead of the animated pose would give x = 0.
  r.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
  w.RunFrames(3);
  EXPECT_EQ(r.animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.5f);
  EXPECT_EQ(r.animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_EQ(r.animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(0, 1, 1));
  Vector3 half = r.animator->ikGoal(AvatarIKGoal::RightHand).solvedPosition;
  EXPECT_NEAR(half.x, 0.2f, 1e-5f);
  EXPECT_NEAR(half.z, 0.5f, 1e-5f);
  // Weights are limited to 1, so 7 is stored as 1. This goal has no bone bound to it, and setting
  // its weight still works.
  r.animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 7);
  EXPECT_EQ(r.animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
}

TEST(Animator, BrokenControllersAndUnknownNamesAreReportedNotFatal) {
  World w;
  auto c = std::make_shared<AnimatorController>("Broken");
  c->AddTrigger("Go");
  c->AddState("Idle", 1, true);
  c->AddState("Run", 0, true);
  c->AddTransition("Idle", "Nowhere").If("Go");
  c->AddTransition("Idle", "Run").If("Missing");
  c->AddTransition("Idle", "Run").If("Go");
  // Must come before MakeRider, because setting the controller is what reports its faults; the
  // three checks below run before any frame.
  LogSink::Instance().Clear();
  Rider r = MakeRider(w, c);
  EXPECT_TRUE(LogSink::Instance().Contains("no state 'Nowhere'"));
  EXPECT_TRUE(LogSink::Instance().Contains("no parameter 'Missing'"));
  EXPECT_TRUE(LogSink::Instance().Contains("clip length"));
  // The transition to the absent state shares this trigger and was added first, so it has to be
  // passed over without stopping the one to Run.
  r.animator->SetTrigger("Go");
  w.RunFrames(3);
  EXPECT_EQ(r.animator->currentState(), "Run");  // the sound transition still works
  // Called twice on purpose: a name that does not exist is reported once, not at each call.
  r.animator->SetTrigger("Jump");
  r.animator->SetTrigger("Jump");
  r.animator->SetBool("Go", true);
  r.animator->Play("Fly");
  EXPECT_EQ(LogSink::Instance().Count("parameter 'Jump' does not exist"), 1u);
  EXPECT_TRUE(LogSink::Instance().Contains("parameter 'Go' is a Trigger, not a Bool"));
  EXPECT_TRUE(LogSink::Instance().Contains("state 'Fly' could not be found"));
  EXPECT_EQ(r.animator->currentState(), "Run");

  // An animator with no controller accepts calls and frames and reports an empty state name.
  Animator& bare = GameObject::Create("Bare").AddComponent<Animator>();
  bare.SetTrigger("LeftKick");
  w.Frame();
  EXPECT_EQ(bare.currentState(), "");
}

// An event handler that switches its own animator off, or jumps to another state.
class Meddler : public Component {
  ENGINE_COMPONENT(Meddler)
 public:
  Animator* animator = nullptr;
  int calls = 0;
  void OnLeftClipEnd() {
    ++calls;
    animator->SetEnabled(false);
  }
  // Runs while the animator is still delivering Ride's event, so the state changes in the middle
  // of its own update.
  void OnLoop() {
    ++calls;
    animator->Play("Win");
  }
};
const ClassInfo& Meddler::StaticClass() {
  static const ClassInfo info =
      std::move(ClassInfo::Of<Meddler>("Meddler").Op("OnLeftClipEnd", &Meddler::OnLeftClipEnd).Op("OnLoop", &Meddler::OnLoop));
  return info;
}

TEST(Animator, EventHandlersMayChangeTheAnimatorUnderneathIt) {
  World w;
  Rider r = MakeRider(w);
  // Sits on the same object as RiderIK, and one event reaches both: each counts a single OnLoop.
  Meddler& m = r.object->AddComponent<Meddler>();
  m.animator = r.animator;
  w.RunFrames(31);  // the Ride clip's event at 0.5 s jumps to Win
  EXPECT_EQ(r.animator->currentState(), "Win");
  EXPECT_EQ(r.ik->loops, 1);
  EXPECT_EQ(m.calls, 1);
  r.animator->Play("LeftKick");
  // 40 frames are 0.667 s, past the kick's 0.6 s end. The handler disables the animator there, and
  // the exit transition due at the same moment must not follow.
  w.RunFrames(40);
  EXPECT_FALSE(r.animator->enabled());
  EXPECT_EQ(r.animator->currentState(), "LeftKick");  // switched off before its exit transition
  EXPECT_EQ(m.calls, 2);
}

TEST(Animator, FollowsGameTimeUnlessSetToUnscaledTime) {
  World w;
  Rider r = MakeRider(w);
  // At scale 0 frames still run but game time stands still, so the clip stays at 0 until the
  // animator is moved to unscaled time.
  Time::timeScale = 0;
  w.RunFrames(30);
  EXPECT_EQ(r.animator->normalizedTime(), 0.0f);
  r.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  w.RunFrames(30);
  EXPECT_NEAR(r.animator->normalizedTime(), 0.5f, 1e-3f);
  // The scale is a global, so it is put back for whatever runs next in this process.
  Time::timeScale = 1;
}

/*
 * Runs move, rotate and scale tweens through simulated time and checks where the objects are at
 * chosen moments. A test starts a tween from named options, advances the world with Run, then
 * reads the transform, the number of live tweens, a completion counter or the log. Readings taken
 * part way carry a tolerance, while many end values are compared exactly because a tween lands on
 * its target. Runs meant to finish a tween go slightly past its duration so that the last frame is
 * included.
 */
#include <gtest/gtest.h>

#include "platform/core/class_info.h"
#include "platform/core/time.h"
#include "tween_test_support.h"

using namespace engine;
using tween_test::DegreesBetween;

namespace {

// Counts the completions it receives.
class Receiver : public Component {
  ENGINE_COMPONENT(Receiver)
 public:
  int done = 0;
  void Done() { ++done; }
};
// The name given to Op is what the "oncomplete" option refers to, so it has to match the string
// the tests pass.
const ClassInfo& Receiver::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Receiver>("Receiver").Op("Done", &Receiver::Done));
  return info;
}

class Tweens : public tween_test::TweenWorld {};

}  // namespace

TEST_F(Tweens, MoveToReachesTheTargetOverItsTimeAndKeepsTheOtherAxes) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetPosition({1, 2, 3});
  Tween::MoveTo(o, Tween::Hash("x", 5.0f, "time", 2.0f, "easetype", "linear"));
  // Half of the 2 s from x 1 to 5 gives 3. The axes that were not named must not drift at all,
  // hence the exact comparisons.
  Run(1.0);
  EXPECT_NEAR(o.transform().position().x, 3.0f, 1e-3f);
  EXPECT_EQ(o.transform().position().y, 2.0f);
  EXPECT_EQ(o.transform().position().z, 3.0f);
  Run(1.05);
  EXPECT_EQ(o.transform().position(), Vector3(5, 2, 3));  // the end value exactly
  EXPECT_EQ(Tween::Count(o), 0);
}

TEST_F(Tweens, DefaultsAreOneSecondEaseOutExpoInWorldSpace) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& child = GameObject::Create("child", &parent.transform());
  // The child starts at world x 10 through its parent, so a local-space move would end at world x
  // 22. Ending at local x 2 shows that world space is the default.
  Tween::MoveTo(child, Tween::Hash("x", 12.0f));  // world x 10 -> 12
  Run(0.5);
  EXPECT_NEAR(child.transform().position().x, 10.0f + 2.0f * 0.96875f, 1e-3f);
  Run(0.55);
  EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(child.transform().localPosition().x, 2.0f, 1e-5f);
}

TEST_F(Tweens, KeysInAnyCaseMeanTheSame) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& a = GameObject::Create("a", &parent.transform());
  GameObject& b = GameObject::Create("b", &parent.transform());
  Tween::MoveTo(a, Tween::Hash("y", 15.0f, "time", 0.5f, "isLocal", true, "easeType", "linear", "loopType", "none"));
  Tween::MoveTo(b, Tween::Hash("Y", 15.0f, "TIME", 0.5f, "islocal", true, "EASETYPE", "LINEAR", "looptype", "NONE"));
  Run(0.25);
  EXPECT_NEAR(a.transform().localPosition().y, 7.5f, 1e-3f);
  EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
  Run(0.3);
  EXPECT_EQ(a.transform().localPosition(), Vector3(0, 15, 0));
  EXPECT_EQ(b.transform().localPosition(), Vector3(0, 15, 0));
  // Other spellings of a key must not be taken for unknown ones, which would be logged.
  EXPECT_FALSE(LogSink::Instance().Contains("unknown key"));
}

TEST_F(Tweens, SpeedGivesDurationDistanceOverSpeedAndWinsOverTime) {
  GameObject& o = GameObject::Create("o");
  Tween::MoveTo(o, Tween::Hash("position", Vector3(6, 8, 0), "speed", 4.0f, "time", 1.0f, "easetype", "linear"));
  Run(1.25);  // distance 10 at 4 per second: 2.5 s
  EXPECT_NEAR(o.transform().position().x, 3.0f, 1e-2f);
  EXPECT_NEAR(o.transform().position().y, 4.0f, 1e-2f);
  // Had "time" won, the tween would have ended after 1 s. At 1.25 s it is half way, at (3, 4), and
  // still counted.
  EXPECT_EQ(Tween::Count(o), 1);
  Run(1.3);
  EXPECT_EQ(o.transform().position(), Vector3(6, 8, 0));
  EXPECT_EQ(Tween::Count(o), 0);
}

TEST_F(Tweens, ADelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
  GameObject& o = GameObject::Create("o");
  Tween::MoveTo(o, Tween::Hash("x", 10.0f, "time", 1.0f, "delay", 0.5f, "easetype", "linear"));
  Run(0.4);
  EXPECT_EQ(o.transform().position().x, 0.0f);
  o.transform().SetPosition({4, 0, 0});  // moved by something else during the delay
  // The total is now 1.0 s, of which 0.5 s was delay: 4 + 6 * 0.5 = 7. A start value taken when
  // the tween was requested would give 5 instead.
  Run(0.6);                              // 0.5 s into the move: from 4 toward 10
  EXPECT_NEAR(o.transform().position().x, 7.0f, 0.05f);
  Run(0.55);
  EXPECT_EQ(o.transform().position().x, 10.0f);
}

TEST_F(Tweens, RunOnGameTimeSoAPausedGameCrawlsAndAFrozenOneHolds) {
  GameObject& o = GameObject::Create("o");
  Tween::MoveTo(o, Tween::Hash("x", 100.0f, "time", 1.0f, "easetype", "linear"));
  Time::timeScale = 0.01f;
  Run(1.0);  // one real second is a hundredth of the tween
  EXPECT_NEAR(o.transform().position().x, 1.0f, 0.02f);
  Time::timeScale = 0.0f;
  Run(5.0);
  EXPECT_NEAR(o.transform().position().x, 1.0f, 0.02f);
  Time::timeScale = 1.0f;
  // At normal speed again, half a second adds 50 to the 1 already covered. Time spent frozen is
  // not caught up.
  Run(0.5);
  EXPECT_NEAR(o.transform().position().x, 51.0f, 0.1f);
}

TEST_F(Tweens, ASecondMoveReplacesTheFirstButLeavesARunningScale) {
  GameObject& o = GameObject::Create("o");
  Tween::MoveTo(o, Tween::Hash("x", 10.0f, "time", 1.0f, "easetype", "linear"));
  Tween::ScaleTo(o, Tween::Hash("scale", Vector3(3, 3, 3), "time", 2.0f, "easetype", "linear"));
  Run(0.5);
  // Replacement goes by kind: this move ends the other move but not the scale, which by 1.55 s of
  // its 2 s has reached 1 + 2 * 0.775 = 2.55.
  Tween::MoveTo(o, Tween::Hash("y", 4.0f, "time", 1.0f, "easetype", "linear"));
  Run(1.05);
  // The first move stopped near x 5 (it ran the frame the second one started); the second
  // took y to 4 from there.
  EXPECT_NEAR(o.transform().position().x, 5.0f, 0.2f);
  EXPECT_EQ(o.transform().position().y, 4.0f);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f + 2.0f * 1.55f / 2.0f, 0.05f);
  EXPECT_EQ(Tween::Count(o, TweenKind::Scale), 1);
  Run(0.5);
  EXPECT_EQ(o.transform().localScale(), Vector3(3, 3, 3));
}

TEST_F(Tweens, AnIdenticalRequestIsDroppedAndTheRunningOneCarriesOn) {
  GameObject& o = GameObject::Create("o");
  TweenArgs args = Tween::Hash("x", 10.0f, "time", 1.0f, "easetype", "linear");
  Tween::MoveTo(o, args);
  Run(0.5);
  Tween::MoveTo(o, Tween::Hash("EASETYPE", "linear", "TIME", 1.0f, "X", 10.0f));  // same in other words
  EXPECT_EQ(Tween::Count(o), 1);
  // 1.05 s after the first request the move is done. Had the second request restarted it from x 5
  // at 0.5 s, x would be only about 7.75 now.
  Run(0.55);
  EXPECT_EQ(o.transform().position().x, 10.0f);  // finished on the first one's schedule
  EXPECT_EQ(Tween::Count(o), 0);
}

TEST_F(Tweens, CompletionFiresOnceOnTheTargetOrTheTweenedObject) {
  GameObject& o = GameObject::Create("o");
  auto& own = o.AddComponent<Receiver>();
  GameObject& other = GameObject::Create("other");
  auto& theirs = other.AddComponent<Receiver>();
  Tween::ScaleTo(o, Tween::Hash("x", 2.0f, "time", 0.3f, "oncomplete", "Done"));
  // With "oncompletetarget" the call goes to the other object; the scale above names none, so its
  // call goes to the tweened object itself.
  Tween::MoveTo(o, Tween::Hash("x", 2.0f, "time", 0.3f, "oncomplete", "Done", "oncompletetarget", &other));
  Run(0.25);
  EXPECT_EQ(own.done, 0);
  // Runs far beyond the 0.3 s so that a repeated completion would be counted.
  Run(2.0);
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(theirs.done, 1);
}

TEST_F(Tweens, LoopingTweensNeverCompleteAndStoppedOnesDoNotEither) {
  GameObject& o = GameObject::Create("o");
  auto& r = o.AddComponent<Receiver>();
  Tween::ScaleTo(o, Tween::Hash("x", 2.0f, "time", 0.5f, "looptype", "loop", "oncomplete", "Done"));
  Tween::MoveTo(o, Tween::Hash("x", 2.0f, "time", 0.5f, "oncomplete", "Done"));
  Run(0.25);
  Tween::Stop(o, TweenKind::Move);
  // The looping scale passes its 0.5 s end several times in this span without calling Done, and
  // the move was stopped half way, so the counter stays at 0.
  Run(3.0);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(Tween::Count(o, TweenKind::Scale), 1);
  Tween::Stop(o);
  EXPECT_EQ(Tween::Count(o), 0);
}

TEST_F(Tweens, LoopStartsAgainFromTheStartAndPingPongRunsBack) {
  GameObject& looped = GameObject::Create("looped");
  GameObject& bounced = GameObject::Create("bounced");
  Tween::MoveTo(looped, Tween::Hash("x", 4.0f, "time", 1.0f, "easetype", "linear", "looptype", "loop"));
  Tween::MoveTo(bounced, Tween::Hash("x", 4.0f, "time", 1.0f, "easetype", "linear", "looptype", "pingPong"));
  // Both read 2 here, one half way out on its second pass and the other half way back, so this
  // moment cannot tell them apart. The reading at 1.75 s does: 3 against 1.
  Run(1.5);
  EXPECT_NEAR(looped.transform().position().x, 2.0f, 0.01f);
  EXPECT_NEAR(bounced.transform().position().x, 2.0f, 0.01f);
  Run(0.25);  // 1.75 s
  EXPECT_NEAR(looped.transform().position().x, 3.0f, 0.01f);
  EXPECT_NEAR(bounced.transform().position().x, 1.0f, 0.01f);
  Run(0.5);  // 2.25 s: both on their way out again
  EXPECT_NEAR(looped.transform().position().x, 1.0f, 0.01f);
  EXPECT_NEAR(bounced.transform().position().x, 1.0f, 0.01f);
}

// A target more than 180 degrees from the start is moved by 360 toward it, once and not
// repeatedly. So 0 to 1080 becomes 720, not 0, and 5 to -15000 becomes -14640.
TEST_F(Tweens, RotateTargetsMoreThanHalfATurnAwayComeOneTurnCloser) {
  struct Case {
    float start, target, expectedEnd;
  };
  const Case cases[] = {
      {0, 1080, 720},   // spins two turns, not three
      {0, 270, -90},    // the short way round
      {0, 180, 180},    // exactly half a turn is kept
      {350, 10, 370},   // over the top: +20
      {5, -15000, -14640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
    GameObject& o = GameObject::Create("o");
    o.transform().SetEulerAngles({0, 0, c.start});
    Tween::RotateTo(o, Tween::Hash("z", c.target, "time", 1.0f, "easetype", "linear"));
    // Half way through, the angle shows which way and how far it turns.
    float mid = (c.start + c.expectedEnd) / 2.0f;
    // The end alone proves little, since 270 and -90 are the same orientation. The midpoint
    // differs: -45 for the short way and 135 for the long one.
    Run(0.5);
    EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(0, 0, mid)), 0.05f);
    Run(0.55);
    EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(0, 0, c.expectedEnd)), 1e-2f);
    EXPECT_EQ(Tween::Count(o), 0);
    // Every row creates its own object, so the finished one is removed before the next begins.
    GameObject::DestroyImmediate(&o);
  }
}

TEST_F(Tweens, ByMethodsAddToTheStartAndRotateByMayTurnMoreThanHalfATurn) {
  GameObject& o = GameObject::Create("o");
  o.transform().SetPosition({1, 1, 1});
  // The single "x" overrides that component of "amount", making the offset (4, 2, 3), and the
  // start (1, 1, 1) brings it to (5, 3, 4).
  Tween::MoveBy(o, Tween::Hash("amount", Vector3(1, 2, 3), "x", 4.0f, "time", 0.5f));
  Tween::RotateBy(o, Tween::Hash("y", 540.0f, "time", 1.0f, "easetype", "linear"));
  Run(0.5);
  // Half of 540 is 270. If the half-turn rule of RotateTo applied here, the turn would shrink to
  // 180 and this reading would be 90.
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(0, 270, 0)), 0.5f);
  Run(0.55);
  EXPECT_EQ(o.transform().position(), Vector3(5, 3, 4));
  EXPECT_LT(DegreesBetween(o.transform().rotation(), Quaternion::Euler(0, 180, 0)), 1e-2f);
}

TEST_F(Tweens, LocalRotationAndScaleFollowTheParentSpace) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& child = GameObject::Create("child", &parent.transform());
  Tween::RotateTo(child, Tween::Hash("y", 30.0f, "time", 0.2f, "islocal", true));
  // Even with "islocal" false the result is checked on localScale; the parent is not scaled, so
  // local and world scale agree here.
  Tween::ScaleTo(child, Tween::Hash("scale", Vector3(2, 2, 2), "time", 0.2f, "islocal", false));
  Run(0.3);
  EXPECT_LT(DegreesBetween(child.transform().localRotation(), Quaternion::Euler(0, 30, 0)), 1e-2f);
  EXPECT_LT(DegreesBetween(child.transform().rotation(), Quaternion::Euler(0, 120, 0)), 1e-2f);
  EXPECT_EQ(child.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(Tweens, AnInactiveObjectHoldsItsTweenUntilItIsActiveAgain) {
  GameObject& o = GameObject::Create("o");
  Tween::MoveTo(o, Tween::Hash("x", 10.0f, "time", 1.0f, "easetype", "linear"));
  Run(0.5);
  o.SetActive(false);
  Run(2.0);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 0.1f);
  o.SetActive(true);
  // The 2 s spent inactive do not count: 0.5 s before and 0.25 s after make 0.75 of the way.
  Run(0.25);
  EXPECT_NEAR(o.transform().position().x, 7.5f, 0.1f);
}

TEST_F(Tweens, DestroyedObjectsAndUnloadedTargetsAreLetGo) {
  GameObject& kept = GameObject::Create("kept");
  GameObject::DontDestroyOnLoad(&kept);
  GameObject& doomed = GameObject::Create("doomed");
  doomed.AddComponent<Receiver>();
  Tween::MoveTo(doomed, Tween::Hash("x", 1.0f, "time", 1.0f));
  Tween::MoveTo(kept, Tween::Hash("x", 1.0f, "time", 1.0f, "oncomplete", "Done", "oncompletetarget", &doomed));
  Run(0.2);
  world.BuildScene("next", [](Scene&) {});  // unloads the scene holding `doomed`
  // The unload took the completion target but not `kept`, which was marked to survive it. Its move
  // must go on to x 1, with only the completion call skipped and logged.
  EXPECT_EQ(Tween::Count(kept), 1);
  Run(1.0);
  EXPECT_EQ(kept.transform().position().x, 1.0f);
  EXPECT_TRUE(LogSink::Instance().Contains("the completion is skipped"));

  GameObject& gone = GameObject::Create("gone");
  Tween::MoveTo(gone, Tween::Hash("x", 1.0f));
  GameObject::DestroyImmediate(&gone);
  Run(0.1);
  EXPECT_EQ(Tween::Count(gone), 0);
}

TEST_F(Tweens, BadKeysAndValuesAreReportedAndDefaultsUsed) {
  GameObject& o = GameObject::Create("o");
  // Each bad option falls back separately, so the valid "x" still drives the move. With both
  // "speed" and "time" rejected, the duration is the default.
  Tween::MoveTo(o, Tween::Hash("x", 2.0f, "time", "fast", "easetype", "bouncy", "looptype", 3, "colour", 1.0f,
                               "speed", -2.0f, "delay", std::nanf("")));
  const LogSink& log = LogSink::Instance();
  EXPECT_TRUE(log.Contains("\"time\" is not a number"));
  EXPECT_TRUE(log.Contains("\"easetype\" is not an easing curve"));
  EXPECT_TRUE(log.Contains("\"looptype\" is not a loop type"));
  EXPECT_TRUE(log.Contains("unknown key \"colour\""));
  EXPECT_TRUE(log.Contains("\"speed\" must be above 0"));
  EXPECT_TRUE(log.Contains("\"delay\" is not a finite number"));
  Run(0.5);  // defaults: 1 s, ease-out-exponential, no delay
  EXPECT_NEAR(o.transform().position().x, 2.0f * 0.96875f, 1e-2f);

  // A null object is reported in the log and the call returns normally.
  Tween::MoveTo(static_cast<GameObject*>(nullptr), Tween::Hash("x", 1.0f));
  EXPECT_TRUE(log.Contains("Tween MoveTo: no object to animate"));
}

TEST_F(Tweens, ACompletionNobodyHandlesIsLogged) {
  GameObject& o = GameObject::Create("o");
  Tween::MoveTo(o, Tween::Hash("x", 1.0f, "time", 0.1f, "oncomplete", "NoSuchOperation"));
  Run(0.3);
  // The log has to name the operation nobody took. The move itself is unaffected and still ends at
  // its target.
  EXPECT_TRUE(LogSink::Instance().Contains("NoSuchOperation"));
  EXPECT_EQ(o.transform().position().x, 1.0f);
}

/*
 * Runs coroutines on a component and checks when each kind of wait resumes, how one sequence waits
 * for another, and what ends them. StartCoroutine runs the body at once up to its first wait; from
 * then on the world's frames carry it forward. The bodies write to the same journal as the
 * fixture's Recorder, so their steps can be read in order against Update and LateUpdate. Lambdas
 * with captures must outlive their sequences, because captures live in the lambda object and not
 * in the coroutine frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::CoreTest;
using testing_support::Journal;
using testing_support::MakeRecorder;
using testing_support::Recorder;

// Counts how many of its locals a sequence frame has released.
struct FrameGuard {
  int* released;
  // Runs when the body ends or when a suspended frame is destroyed, so a count of 1 means released
  // once, neither leaked nor released twice. The counter is borrowed and must outlive the frame.
  ~FrameGuard() { ++*released; }
};

class SequenceTest : public CoreTest {
 protected:
  SequenceTest() {
    world.BuildScene("s", [this](Scene&) {
      owner = &MakeRecorder("owner");
      owner->logFrames = true;
    });
    // Gets Start out of the way and also brings the owner's update count to 1.
    world.Frame();
    Journal::Instance().Clear();
  }
  static void Note(const std::string& line) { Journal::Instance().Add(line); }
  World world;
  Recorder* owner = nullptr;
};

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWait) {
  auto body = []() -> Sequence {
    Note("first");
    co_await Wait(0.5f);
    Note("second");
  };
  owner->StartCoroutine(body());
  EXPECT_THAT(lines(), ElementsAre("first"));
}

TEST_F(SequenceTest, WaitFollowsGameTimeAndWaitRealtimeDoesNot) {
  auto game = []() -> Sequence {
    co_await Wait(1.0f);
    Note("game " + FormatFloat(static_cast<float>(Time::time)));
  };
  auto real = []() -> Sequence {
    co_await WaitRealtime(1.0f);
    Note("real");
  };
  const double start = Time::time;
  owner->StartCoroutine(game());
  owner->StartCoroutine(real());
  // Game time stops while real time goes on, so two seconds are enough for the real wait and add
  // nothing to the game wait.
  Time::timeScale = 0;
  world.RunFor(2.0);
  EXPECT_THAT(With("game"), IsEmpty()) << "game time is frozen";
  EXPECT_THAT(With("real"), ElementsAre("real"));

  Time::timeScale = 1;
  // 59 frames of about 1/60 second come to 0.983, just short of the wait, and two more pass it.
  // The 0.02 tolerance below is a little over one frame.
  world.RunFrames(59);
  EXPECT_THAT(With("game"), IsEmpty());
  world.RunFrames(2);
  ASSERT_EQ(With("game").size(), 1u);
  EXPECT_NEAR(Time::time - start, 1.0, 0.02);
}

TEST_F(SequenceTest, NextFrameAndEndOfFrame) {
  auto body = []() -> Sequence {
    const int64_t began = Time::frameCount;
    co_await NextFrame();
    Note("next frame +" + std::to_string(Time::frameCount - began));
    co_await EndOfFrame();
    Note("end of frame +" + std::to_string(Time::frameCount - began));
    co_await NextFrame();
    Note("after end +" + std::to_string(Time::frameCount - began));
  };
  owner->StartCoroutine(body());
  world.RunFrames(3);
  std::vector<std::string> seen = lines();
  // How many fixed steps fall in a frame depends on the time step, so they are left out of the
  // order being checked.
  std::erase(seen, "owner:FixedUpdate");
  // Resumed after Update, at the end after LateUpdate, then in the following frame.
  EXPECT_THAT(seen, ElementsAre("owner:Update", "next frame +1", "owner:LateUpdate",
                                   "end of frame +1", "owner:Update", "after end +2",
                                   "owner:LateUpdate", "owner:Update", "owner:LateUpdate"));
}

TEST_F(SequenceTest, WaitUntilChecksOnceAFrame) {
  int checks = 0;
  bool open = false;
  auto body = [&]() -> Sequence {
    co_await WaitUntil([&] { ++checks; return open; });
    Note("through");
  };
  owner->StartCoroutine(body());
  world.RunFrames(3);
  EXPECT_THAT(With("through"), IsEmpty());
  EXPECT_EQ(checks, 4) << "once when awaited, then once a frame";
  open = true;
  world.Frame();
  EXPECT_THAT(With("through"), ElementsAre("through"));

  // Already true: does not suspend at all.
  owner->StartCoroutine(body());
  // No frame has run since the start, so the second line was written inside StartCoroutine.
  EXPECT_EQ(With("through").size(), 2u);
}

TEST_F(SequenceTest, AwaitingAnotherSequencesHandle) {
  auto inner = []() -> Sequence {
    co_await Wait(0.5f);
    Note("inner done");
  };
  auto outer = [&]() -> Sequence {
    // The child runs to its own wait before the outer sequence gets its handle, so the handle
    // awaited here is still unfinished.
    Coroutine child = owner->StartCoroutine(inner());
    co_await child;
    Note("outer after inner");
    co_await Coroutine{};  // an empty handle is already finished
    Note("outer end");
  };
  owner->StartCoroutine(outer());
  world.RunFor(0.4);
  EXPECT_THAT(With("inner"), IsEmpty());
  world.RunFor(0.2);
  EXPECT_THAT(With("inner done"), ElementsAre("inner done"));
  EXPECT_THAT(With("outer"), ElementsAre("outer after inner", "outer end"));
  const std::vector<std::string> seen = lines();
  EXPECT_LT(std::find(seen.begin(), seen.end(), "inner done"),
            std::find(seen.begin(), seen.end(), "outer after inner"));
}

TEST_F(SequenceTest, AwaitingAStoppedSequenceGoesOn) {
  // Kept outside the lambda so that the test can stop the child itself. The child waits 10 seconds
  // and only three frames run, so nothing but the stop can let the outer sequence go on.
  Coroutine child;
  auto inner = []() -> Sequence { co_await Wait(10.0f); };
  auto outer = [&]() -> Sequence {
    child = owner->StartCoroutine(inner());
    co_await child;
    Note("outer resumed");
  };
  owner->StartCoroutine(outer());
  world.Frame();
  owner->StopCoroutine(child);
  world.RunFrames(2);
  EXPECT_THAT(With("outer"), ElementsAre("outer resumed"));
}

TEST_F(SequenceTest, StoppedByDeactivationByDestroyAndByStopCalls) {
  struct Case {
    const char* what;
    std::function<void(Recorder&, Coroutine)> stop;
    // Further ticks expected after the stop: 0 when it acts at once, 1 when it waits for the end
    // of the frame.
    size_t ticksAfter = 0;
  };
  const Case cases[] = {
      {"deactivating the object", [](Recorder& r, Coroutine) { r.gameObject().SetActive(false); }},
      {"deactivating a parent",
       [](Recorder& r, Coroutine) {
         GameObject& parent = GameObject::Create("parent");
         r.transform().SetParent(&parent.transform());
         parent.SetActive(false);
       }},
      // Destroy waits for the end of the frame, so one more frame's step still runs.
      {"destroying the component", [](Recorder& r, Coroutine) { GameObject::Destroy(&r); }, 1},
      {"destroying the object", [](Recorder& r, Coroutine) { GameObject::Destroy(&r.gameObject()); }, 1},
      {"destroying the object at once", [](Recorder& r, Coroutine) { GameObject::DestroyImmediate(&r.gameObject()); }},
      {"StopCoroutine", [](Recorder& r, Coroutine c) { r.StopCoroutine(c); }},
      {"StopAllCoroutines", [](Recorder& r, Coroutine) { r.StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal::Instance().Clear();
    // Each case gets a new object, since a stop may deactivate or destroy the one it was given.
    Recorder& r = MakeRecorder("r");
    int released = 0;
    auto body = [&released]() -> Sequence {
      FrameGuard guard{&released};
      for (;;) {
        co_await NextFrame();
        Note("tick");
      }
    };
    Coroutine handle = r.StartCoroutine(body());
    EXPECT_TRUE(handle);
    world.RunFrames(2);
    // The start only reaches the first wait, so two frames give two ticks.
    EXPECT_EQ(With("tick").size(), 2u);
    c.stop(r, handle);
    world.RunFrames(3);
    EXPECT_EQ(With("tick").size(), 2u + c.ticksAfter);
    EXPECT_EQ(released, 1) << "the stopped sequence's frame is released";
  }
}

TEST_F(SequenceTest, DisablingTheComponentDoesNotStopIt) {
  auto body = []() -> Sequence {
    co_await NextFrame();
    Note("still running");
  };
  owner->StartCoroutine(body());
  // This turns off the component but leaves its object active. Deactivating the object would stop
  // the sequence.
  owner->SetEnabled(false);
  world.Frame();
  EXPECT_THAT(With("still"), ElementsAre("still running"));
}

TEST_F(SequenceTest, SequenceThatEndsItsOwnObjectOrItselfIsSafe) {
  struct Case {
    const char* what;
    // Called from inside the running sequence, so it ends the owner while that owner's sequence is
    // still on the call stack.
    std::function<void(Recorder&)> end;
    bool deferred = false;  // takes effect at the end of the frame
  };
  const Case cases[] = {
      {"deactivates its object", [](Recorder& r) { r.gameObject().SetActive(false); }},
      {"stops all its sequences", [](Recorder& r) { r.StopAllCoroutines(); }},
      {"destroys its component", [](Recorder& r) { GameObject::Destroy(&r); }, true},
      {"destroys its object at once", [](Recorder& r) { GameObject::DestroyImmediate(&r.gameObject()); }},
  };
  for (const Case& c : cases) {
    for (bool atStart : {true, false}) {
      // Outside a frame, a deferred destroy lands only after the next frame's steps.
      if (c.deferred && atStart) continue;
      SCOPED_TRACE(std::string(c.what) + (atStart ? " before its first wait" : " after a wait"));
      Journal::Instance().Clear();
      Recorder& r = MakeRecorder("r");
      int released = 0;
      auto body = [&]() -> Sequence {
        FrameGuard guard{&released};
        if (!atStart) co_await NextFrame();
        // The coroutine frame has to outlive this call, because the step goes on to its next wait.
        // The body does not use r afterwards, as the object may be gone.
        c.end(r);
        Note("rest of the step runs");
        co_await NextFrame();
        Note("never");
      };
      r.StartCoroutine(body());
      world.RunFrames(3);
      EXPECT_THAT(With("rest"), ElementsAre("rest of the step runs"));
      EXPECT_THAT(With("never"), IsEmpty());
      EXPECT_EQ(released, 1);
    }
  }
}

TEST_F(SequenceTest, SceneReplacedFromInsideNestedSequencesIsSafe) {
  auto inner = [this]() -> Sequence {
    // Destroys the owner of both sequences while both are on the call stack.
    world.BuildScene("next", [](Scene&) { MakeRecorder("fresh"); });
    Note("inner went on");
    // With no co_await in the body, this is what makes the lambda a coroutine.
    co_return;
  };
  auto outer = [&]() -> Sequence {
    // The inner body runs inside this call, so the owner is already destroyed when it returns; the
    // lines below must not use it.
    owner->StartCoroutine(inner());
    Note("outer went on");
    co_await NextFrame();
    Note("never");
  };
  owner->StartCoroutine(outer());
  world.RunFrames(2);
  // The hooks of the old and new scenes are in the journal too, so only the presence of these two
  // lines is checked.
  EXPECT_THAT(lines(), testing::IsSupersetOf({"inner went on", "outer went on"}));
  EXPECT_THAT(With("never"), IsEmpty());
  EXPECT_NE(GameObject::Find("fresh"), nullptr);
}

TEST_F(SequenceTest, CannotStartOnAnInactiveObject) {
  owner->gameObject().SetActive(false);
  auto body = []() -> Sequence {
    Note("ran");
    co_return;
  };
  Coroutine handle = owner->StartCoroutine(body());
  // A refused start gives an empty handle, and the body is not entered even up to its first wait.
  EXPECT_FALSE(handle);
  EXPECT_THAT(With("ran"), IsEmpty());
  EXPECT_TRUE(Logged("Coroutine couldn't be started because the game object 'owner' is inactive"));
}

TEST_F(SequenceTest, ExceptionEndsOnlyThatSequence) {
  auto body = []() -> Sequence {
    // Waiting first makes the exception come out during a frame and not inside StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("bad lap");
  };
  owner->StartCoroutine(body());
  world.RunFrames(2);
  EXPECT_TRUE(Logged("bad lap"));
  // One update from the fixture's frame and two from here: the owner went on updating after the
  // exception.
  EXPECT_EQ(owner->updates, 3);
}

}  // namespace
}  // namespace engine

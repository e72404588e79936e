/*
 * Steps worlds on a simulated clock and checks what the static Time values, the fixed-step counts
 * and delayed calls come to after a known number of frames. The fixture's scene holds one recorder
 * that counts the callbacks it receives. Tests that compare separate runs build a World of their
 * own for each run. The scale is set between frames, and its effect is read back after the next
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing_support::CoreTest;
using testing_support::Journal;
using testing_support::MakeRecorder;
using testing_support::Recorder;

class TimeTest : public CoreTest {
 protected:
  // The body runs after both members are initialised, so the pointer stored by the scene callback
  // is not overwritten by the nullptr default.
  TimeTest() {
    world.BuildScene("s", [this](Scene&) { recorder = &MakeRecorder("r"); });
  }
  World world;
  Recorder* recorder = nullptr;
};

TEST_F(TimeTest, FrameTimesFollowTheClockAndTheScale) {
  world.Frame();
  EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60);
  EXPECT_EQ(Time::frameCount, 1);
  Time::timeScale = 0.5f;
  world.Frame();
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.5f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60);
  // The first frame adds 1/60 at full scale and the second 0.5/60, giving 1.5/60 of game time
  // against 2/60 unscaled.
  EXPECT_NEAR(Time::time, 1.5 / 60, 1e-7);
  EXPECT_NEAR(Time::unscaledTime, 2.0 / 60, 1e-7);
  EXPECT_NEAR(Time::realtimeSinceStartup, 2.0 / 60, 1e-9);
  EXPECT_EQ(Time::frameCount, 2);
}

TEST_F(TimeTest, LongFramesAreCappedAtAThirdOfASecond) {
  world.simulatedClock()->SetFrameSeconds(2.0);
  world.Frame();
  EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 3);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 3);
  EXPECT_NEAR(Time::time, 1.0 / 3, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup, 2.0, 1e-9) << "real time itself is not capped";
  world.Frame();
  // Two capped frames make 2/3 s of game time, and 0.667 / 0.02 leaves 33 whole steps.
  EXPECT_EQ(recorder->fixedUpdates, 33) << "fixed steps follow the capped game time";
}

TEST_F(TimeTest, FixedStepsAreTwoHundredthsOfGameTime) {
  struct Case {
    float scale;
    double realSeconds;
    int fixedSteps;
  };
  for (const Case& c : {Case{1.0f, 1.0, 50}, Case{0.5f, 2.0, 50}, Case{0.01f, 100.0, 50},
                        Case{0.0f, 10.0, 0}}) {
    SCOPED_TRACE(c.scale);
    World w;
    Recorder* r = nullptr;
    w.BuildScene("s", [&](Scene&) { r = &MakeRecorder("r"); });
    Time::timeScale = c.scale;
    w.RunFor(c.realSeconds);
    // A tolerance of one step allows for the last step boundary falling just inside or outside the
    // run.
    EXPECT_NEAR(r->fixedUpdates, c.fixedSteps, 1);
    EXPECT_NEAR(Time::time, c.scale * c.realSeconds, 1e-3);
  }
}

// A loaded scene's fixed steps fall on the same frames whatever part of a step the scene
// before it left over: a race rides the same steps after the menu as after another race.
TEST_F(TimeTest, ALoadedScenesStepsDoNotDependOnTheSceneBefore) {
  // Six frames last exactly five fixed steps (0.1 s), so the leftover repeats every six frames.
  // Running 1 to 6 frames in the first scene therefore covers each possible leftover.
  auto stepsOfLoadedScene = [](int framesBefore) {
    World w;
    Recorder* loaded = nullptr;
    w.SetBuildList({{"before", [](Scene&) { MakeRecorder("before"); }},
                    {"after", [&loaded](Scene&) { loaded = &MakeRecorder("after"); }}});
    w.LoadScene("before");
    w.RunFrames(1 + framesBefore);
    w.LoadScene("after");
    std::vector<int> steps;
    for (int f = 0; f < 12; ++f) {
      w.Frame();
      steps.push_back(loaded->fixedUpdates);
    }
    return steps;
  };
  const std::vector<int> fresh = stepsOfLoadedScene(0);
  EXPECT_EQ(fresh.back(), 10);  // 0.2 s
  for (int before = 1; before <= 5; ++before) EXPECT_EQ(stepsOfLoadedScene(before), fresh) << before << " frames before";
}

TEST_F(TimeTest, DeltaTimeInsideAFixedStepIsTheFixedStep) {
  struct Probe : Recorder {
    using Recorder::Recorder;
    // Starts at a value no step can give, so a FixedUpdate that never ran fails the check.
    float seen = -1;
    void FixedUpdate() override { seen = Time::deltaTime; }
  };
  Probe& probe = GameObject::Create("probe").AddComponent<Probe>();
  world.RunFrames(3);
  EXPECT_FLOAT_EQ(probe.seen, 0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60) << "back to the frame time after the steps";
}

TEST_F(TimeTest, ACrawlingTimeScaleSlowsTimedCallsAHundredfold) {
  // One game second now takes 100 real ones: 99.5 s reaches 0.995, and 0.6 s more reaches 1.001.
  Time::timeScale = 0.01f;
  recorder->Invoke("Ping", 1.0f);
  world.RunFor(99.5);
  EXPECT_TRUE(recorder->IsInvoking());
  world.RunFor(0.6);
  EXPECT_FALSE(recorder->IsInvoking());
  EXPECT_EQ(Journal::Instance().Count("r:Ping"), 1u);
}

TEST_F(TimeTest, FrozenTimeHoldsTimedCallsUntilItMovesAgain) {
  recorder->Invoke("Ping", 0.5f);
  Time::timeScale = 0;
  world.RunFor(5);
  EXPECT_EQ(Journal::Instance().Count("r:Ping"), 0u);
  Time::timeScale = 1;
  world.RunFor(0.55);
  EXPECT_EQ(Journal::Instance().Count("r:Ping"), 1u);
}

TEST_F(TimeTest, SimulatedRunsAreReproducible) {
  auto run = [](uint32_t seed) {
    World w;
    Random::InitState(seed);
    std::vector<int> trace;
    w.BuildScene("s", [&](Scene&) {
      MakeRecorder("r").onUpdate = [&](Recorder&) {
        trace.push_back(Random::Range(0, 1000));
        trace.push_back(static_cast<int>(Time::time * 1e6));
      };
    });
    w.RunFrames(50);
    return trace;
  };
  // Equal seeds must repeat both the random numbers and the times; with another seed only the
  // random entries can differ.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(TimeTest, WallClockRunsForward) {
  World w(std::make_unique<WallClock>());
  EXPECT_EQ(w.simulatedClock(), nullptr);
  w.Frame();
  const double first = Time::realtimeSinceStartup;
  w.Frame();
  EXPECT_GE(Time::realtimeSinceStartup, first);
  EXPECT_GE(Time::deltaTime, 0.0f);
}

}  // namespace
}  // namespace engine

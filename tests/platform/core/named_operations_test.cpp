/*
 * Calls component operations by their string names, at once, after a delay or repeatedly, and
 * checks what arrives. The fixture builds a scene with one Recorder, whose operations write lines
 * such as "r:Ping" to a shared journal that the tests then read back. Delayed calls move only when
 * a test runs frames, so a test schedules, runs some game time and compares. Refused calls are
 * checked through the log instead.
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
using testing_support::MakeRecorder;
using testing_support::Marker;
using testing_support::Recorder;

class NamedOperationsTest : public CoreTest {
 protected:
  NamedOperationsTest() {
    // BuildScene runs the lambda before it returns, and the first frame delivers Start. Clearing
    // the journal after both keeps the start-up hooks out of the lines each test expects.
    world.BuildScene("s", [this](Scene&) { recorder = &MakeRecorder("r"); });
    world.Frame();
    testing_support::Journal::Instance().Clear();
  }
  // Frames until that much game time (at time scale 1) has passed.
  void RunFor(double seconds) { world.RunFor(seconds); }
  World world;
  Recorder* recorder = nullptr;
};

TEST_F(NamedOperationsTest, CallOperationConvertsArguments) {
  struct Case {
    const char* op;
    Value arg;
    const char* line;  // null: refused
  };
  // A float is cut toward zero for an int (2.9 gives 2), but text must be a whole number, so "1.5"
  // is refused. 3.0e9 is above the int limit of 2147483647.
  const Case cases[] = {
      {"Ping", {}, "r:Ping"},
      {"Ping", Value(5), "r:Ping"},  // an argument to a call that takes none is ignored
      {"TakeInt", Value(7), "r:TakeInt 7"},
      {"TakeInt", Value(std::string("-3")), "r:TakeInt -3"},
      {"TakeInt", Value(true), "r:TakeInt 1"},
      {"TakeInt", Value(2.9f), "r:TakeInt 2"},
      {"TakeFloat", Value(0.5f), "r:TakeFloat 0.5"},
      {"TakeFloat", Value(3), "r:TakeFloat 3"},
      {"TakeFloat", Value(std::string("1.25")), "r:TakeFloat 1.25"},
      {"TakeBool", Value(false), "r:TakeBool false"},
      {"TakeBool", Value(std::string("true")), "r:TakeBool true"},
      {"TakeBool", Value(1), "r:TakeBool true"},
      {"TakeString", Value(std::string("hello world")), "r:TakeString hello world"},
      {"TakeString", Value(12), "r:TakeString 12"},
      {"TakeInt", Value(std::string("seven")), nullptr},
      {"TakeInt", Value(std::string("1.5")), nullptr},
      {"TakeInt", Value(3.0e9f), nullptr},  // does not fit an int
      {"TakeInt", {}, nullptr},             // argument missing
      {"TakeFloat", Value(std::string("fast")), nullptr},
      {"TakeBool", Value(std::string("maybe")), nullptr},
      {"NoSuchOperation", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + "(" + ValueToString(c.arg) + ")");
    testing_support::Journal::Instance().Clear();
    LogSink::Instance().Clear();
    const bool called = recorder->CallOperation(c.op, c.arg);
    if (c.line) {
      EXPECT_TRUE(called);
      EXPECT_THAT(lines(), ElementsAre(c.line));
      EXPECT_TRUE(LogSink::Instance().entries().empty());
    } else {
      EXPECT_FALSE(called);
      EXPECT_THAT(lines(), IsEmpty());
      // A refusal logs exactly one error that names the operation. ASSERT stops the test here if
      // there is none, since entries()[0] below needs an entry.
      ASSERT_EQ(LogSink::Instance().entries().size(), 1u);
      EXPECT_EQ(LogSink::Instance().entries()[0].level, LogLevel::Error);
      EXPECT_THAT(LogSink::Instance().entries()[0].text, testing::HasSubstr(c.op));
    }
  }
}

TEST_F(NamedOperationsTest, SendMessageReachesEveryComponentThatHasTheOperation) {
  recorder->gameObject().AddComponent<Marker>();
  recorder->gameObject().SendMessage("Ping");
  EXPECT_THAT(lines(), ElementsAre("r:Ping", "marker:Ping"));

  recorder->gameObject().SendMessage("TakeInt", Value(4));
  // Marker has no TakeInt, so only the Recorder adds a line. The journal was not cleared, hence
  // the two earlier lines.
  EXPECT_THAT(lines(), ElementsAre("r:Ping", "marker:Ping", "r:TakeInt 4"));

  recorder->gameObject().SendMessage("Nobody");
  EXPECT_TRUE(Logged("SendMessage Nobody has no receiver"));
  LogSink::Instance().Clear();
  // With false as the last argument, having no receiver is accepted and nothing is logged.
  recorder->gameObject().SendMessage("Nobody", {}, false);
  EXPECT_TRUE(LogSink::Instance().entries().empty());
}

TEST_F(NamedOperationsTest, InvokeRunsOnceAfterTheDelayInGameTime) {
  recorder->Invoke("Ping", 0.5f);
  EXPECT_TRUE(recorder->IsInvoking());
  EXPECT_TRUE(recorder->IsInvoking("Ping"));
  EXPECT_FALSE(recorder->IsInvoking("TakeInt"));
  RunFor(0.45);
  EXPECT_THAT(lines(), IsEmpty());
  // The two runs bracket the due time: nothing by 0.45, one call by 0.55.
  RunFor(0.1);
  EXPECT_THAT(lines(), ElementsAre("r:Ping"));
  EXPECT_FALSE(recorder->IsInvoking());
  RunFor(1);
  EXPECT_THAT(lines(), ElementsAre("r:Ping"));
}

TEST_F(NamedOperationsTest, InvokeRepeatingUntilCancelled) {
  recorder->InvokeRepeating("Ping", 0.1f, 0.25f);
  RunFor(1.0);  // calls at 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(testing_support::Journal::Instance().Count("r:Ping"), 4u);
  EXPECT_TRUE(recorder->IsInvoking("Ping"));
  recorder->CancelInvoke("Ping");
  EXPECT_FALSE(recorder->IsInvoking());
  RunFor(1.0);
  EXPECT_EQ(testing_support::Journal::Instance().Count("r:Ping"), 4u);
}

TEST_F(NamedOperationsTest, CancelInvokeByNameLeavesTheOthers) {
  recorder->Invoke("Ping", 0.2f);
  recorder->Invoke("Blink", 0.2f);
  recorder->CancelInvoke("Ping");
  EXPECT_FALSE(recorder->IsInvoking("Ping"));
  EXPECT_TRUE(recorder->IsInvoking("Blink"));
  // Ping is queued again so that the CancelInvoke without a name has two different operations to
  // drop.
  recorder->Invoke("Ping", 0.2f);
  recorder->CancelInvoke();
  EXPECT_FALSE(recorder->IsInvoking());
  RunFor(0.5);
  EXPECT_THAT(lines(), IsEmpty());
}

TEST_F(NamedOperationsTest, TimedCallsArriveWhileTheObjectIsInactive) {
  recorder->Invoke("Ping", 0.2f);
  recorder->gameObject().SetActive(false);
  RunFor(0.3);
  EXPECT_THAT(lines(), ElementsAre("r:OnDisable", "r:Ping"));
}

TEST_F(NamedOperationsTest, TimedCallsEndWithTheComponent) {
  recorder->InvokeRepeating("Ping", 0.1f, 0.1f);
  // Only the call at 0.1 has run by now. The next is due at 0.2, and the single frame that carries
  // out the destroy ends before that, so the count stays at 1.
  RunFor(0.15);
  GameObject::Destroy(recorder);
  EXPECT_TRUE(recorder->IsInvoking()) << "until the end of the frame";
  world.Frame();
  EXPECT_FALSE(recorder->IsInvoking());
  RunFor(1);
  EXPECT_EQ(testing_support::Journal::Instance().Count("r:Ping"), 1u);

  // Calls asked of a component already destroyed are refused, not kept.
  recorder->Invoke("Ping", 0.1f);
  EXPECT_FALSE(recorder->IsInvoking());
  // This counts over the whole world, so an entry left behind for the dead component would show.
  EXPECT_EQ(world.timedCallCount(), 0u);
}

TEST_F(NamedOperationsTest, UnknownOperationsAreLoggedAndNeverScheduled) {
  recorder->Invoke("Missing", 0.1f);
  recorder->InvokeRepeating("Missing", 0.1f, 1.0f);
  EXPECT_FALSE(recorder->IsInvoking());
  EXPECT_EQ(LogSink::Instance().Count("Missing"), 2u);
  Coroutine none = recorder->StartCoroutine(std::string("Missing"));
  EXPECT_FALSE(none);
  EXPECT_TRUE(Logged("Coroutine 'Missing' couldn't be started"));
  RunFor(0.5);
}

TEST_F(NamedOperationsTest, TimedCallsDueInOneFrameRunInDueOrder) {
  Recorder& other = recorder->gameObject().AddComponent<Recorder>("o");
  // This call is asked for first but due second. One frame of 0.1 seconds covers both 0.01 and
  // 0.02, so the order has to come from the due times.
  other.Invoke("Ping", 0.02f);
  recorder->Invoke("Ping", 0.01f);
  world.simulatedClock()->SetFrameSeconds(0.1);
  world.Frame();
  // Both calls must be present before their places are compared: a missing "o:Ping" would be found
  // at end(), and the comparison would still pass.
  EXPECT_EQ(With("r:Ping").size() + With("o:Ping").size(), 2u);
  std::vector<std::string> seen = lines();
  EXPECT_LT(std::find(seen.begin(), seen.end(), "r:Ping"), std::find(seen.begin(), seen.end(), "o:Ping"));
}

TEST_F(NamedOperationsTest, SequenceOperationCalledByNameRunsAsASequence) {
  recorder->Invoke("Blink", 0.1f);
  // Blink starts at 0.1 and waits one second, so its end falls near 1.1, between the checks at 0.2
  // and 1.2.
  RunFor(0.2);
  EXPECT_THAT(lines(), ElementsAre("r:Blink begins"));
  RunFor(1.0);
  EXPECT_THAT(lines(), ElementsAre("r:Blink begins", "r:Blink ends"));

  Coroutine handle = recorder->StartCoroutine(std::string("Blink"));
  EXPECT_TRUE(handle) << "started by name, the sequence can still be stopped";
  recorder->StopCoroutine(handle);
  RunFor(1.5);
  // The one end counted is from the first run; the second was stopped during its wait.
  EXPECT_EQ(testing_support::Journal::Instance().Count("r:Blink ends"), 1u);
}

}  // namespace
}  // namespace engine

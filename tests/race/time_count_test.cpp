// The race timer's 50-second cycles online and offline, and its stops.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "race/flow_world.h"
#include "race/time_count.h"

namespace game {
namespace {

// Runs a TimeCount in a small scene frame by frame and compares the label, the panel and the
// remaining time with what the clock should give. Build has to come first in a scene test, because
// it fills the pointers and the start time that the two run helpers read. A test then either lets
// the clock run to a moment or writes timeRemaining itself and steps one frame. Online and offline
// differ in where a cycle ends.
class RaceTimer : public testing::FlowWorld {
 protected:
  void Build() {
    world.BuildScene("4_Gamplay", [this](engine::Scene&) {
      engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
      label = &engine::ui::CreateText("AdTimerText", canvas, "", {0, 0}, {80, 40});
      panel = &engine::ui::CreateImage("AdTimerTextBG", canvas, {0, 0}, {100, 50}).gameObject();
      panel->SetActive(false);
      timer = &engine::GameObject::Create("RaceTimer").AddComponent<TimeCount>();
      timer->AdTimerText = &label->gameObject();
      timer->AdTimerTextBG = panel;
    });
    world.Frame();  // the timer starts and counts its first frame
    // The timer has already counted one frame here, so the start is moved back by that frame;
    // RunTo(45) then means 45 counted seconds.
    start = engine::Time::time - engine::Time::deltaTime;
  }
  // The seconds run from the timer's start, not from the call. The tiny tolerance keeps rounding
  // in the summed time from adding an extra frame.
  void RunTo(double seconds) {
    while (engine::Time::time - start < seconds - 1e-9) world.Frame();
  }
  // Runs frame by frame until the label shows `text`; false when it never does within `limit` s.
  bool RunUntilShown(const std::string& text, double limit) {
    // The limit runs from the call. The label is read before the clock, so a text already on show
    // returns true without a frame.
    const double end = engine::Time::time + limit;
    while (label->text != text) {
      if (engine::Time::time > end) return false;
      world.Frame();
    }
    return true;
  }
  engine::Text* label = nullptr;
  engine::GameObject* panel = nullptr;
  TimeCount* timer = nullptr;
  double start = 0;
};

TEST(RaceTimerLabel, ShowsAtLeastTwoDigits) {
  EXPECT_EQ(TimeCount::FormatSeconds(50), "50");
  EXPECT_EQ(TimeCount::FormatSeconds(7), "07");
  EXPECT_EQ(TimeCount::FormatSeconds(0), "00");
  // The sign is not one of the two digits, so -1 keeps its leading zero.
  EXPECT_EQ(TimeCount::FormatSeconds(-1), "-01");
}

TEST_F(RaceTimer, StartsAsTheLiveTimerAtFifty) {
  Build();
  EXPECT_EQ(TimeCount::instance, timer);
  EXPECT_TRUE(timer->timerIsRunning);
  EXPECT_EQ(label->text, "50");
}

TEST_F(RaceTimer, OnlineShowsThePanelForTheLastFiveSecondsThenStartsAgain) {
  Build();
  RunTo(45.0);
  EXPECT_EQ(label->text, "05");
  EXPECT_TRUE(panel->activeSelf());
  // The label lags the reset: in the frame that first shows 00 the time is already back at the
  // full cycle, and 50 appears only on the next frame.
  ASSERT_TRUE(RunUntilShown("00", 6.0));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(timer->timeRemaining, TimeCount::kCycleSeconds);
  world.Frame();
  EXPECT_EQ(label->text, "50");
  // 05 appears once less than 5.5 seconds remain, about 44.5 seconds into the cycle, so 46 leaves
  // some slack.
  ASSERT_TRUE(RunUntilShown("05", 46.0));
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(RaceTimer, OfflineNeverGoesBelowFive) {
  // Set before Build so that the very first counted frame is already offline.
  SetOnline(false);
  Build();
  ASSERT_TRUE(RunUntilShown("05", 46.0));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(timer->timeRemaining, TimeCount::kCycleSeconds);
  world.Frame();
  EXPECT_EQ(label->text, "50");
  // At 60 frames a second this is a minute, longer than the 45 or so seconds of an offline cycle,
  // so another reset falls inside it.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    world.Frame();
    ASSERT_NE(label->text, "04");
    ASSERT_FALSE(panel->activeSelf());
  }
}

TEST_F(RaceTimer, RoundsHalvesToEven) {
  Build();
  // Quarters are exact in binary, so the count lands on 5.5 and 4.5 precisely. The 4.5 is the
  // telling case: it goes to the even 4, where rounding halves up would give 5.
  UseFrameSeconds(0.25);
  timer->timeRemaining = 6.0f;
  const char* const shown[] = {"06" /* 5.75 */, "06" /* 5.5 */, "05" /* 5.25 */, "05", "05" /* 4.75 */, "04" /* 4.5 */};
  for (const char* text : shown) {
    world.Frame();
    EXPECT_EQ(label->text, text) << timer->timeRemaining;
  }
  EXPECT_TRUE(panel->activeSelf());
}

// The words for a second are kept between frames: a label rewritten meanwhile, or a timer
// pointed at another label, still shows the count on the next frame.
TEST_F(RaceTimer, ALabelRewrittenOrSwappedShowsTheCountAgainOnTheNextFrame) {
  Build();
  ASSERT_EQ(label->text, "50");
  label->text = "GO";
  world.Frame();
  EXPECT_EQ(label->text, "50");
  engine::Text& other = engine::ui::CreateText("Other", *label->transform().parent(), "", {0, 0}, {80, 40});
  timer->AdTimerText = &other.gameObject();
  world.Frame();
  EXPECT_EQ(other.text, "50");
}

TEST_F(RaceTimer, StoppedTimerHoldsItsCount) {
  Build();
  // 23 shows from just under 23.5 seconds left, about 26.5 seconds in.
  ASSERT_TRUE(RunUntilShown("23", 28.0));
  timer->timerIsRunning = false;
  const float held = timer->timeRemaining;
  world.RunFrames(600);
  EXPECT_EQ(label->text, "23");
  EXPECT_EQ(timer->timeRemaining, held);
  timer->timerIsRunning = true;
  ASSERT_TRUE(RunUntilShown("22", 1.1));
}

TEST_F(RaceTimer, LevelCompleteFlagSkipsOneFrame) {
  Build();
  const float before = timer->timeRemaining;
  // The flag is used up by one frame: that frame clears it and counts nothing, and the next one
  // counts again.
  timer->LevelCompleteBool = true;
  world.Frame();
  EXPECT_FALSE(timer->LevelCompleteBool);
  EXPECT_EQ(timer->timeRemaining, before);
  world.Frame();
  EXPECT_LT(timer->timeRemaining, before);
}

TEST_F(RaceTimer, LongFramePastZeroResets) {
  Build();
  timer->timeRemaining = 0.3f;
  UseFrameSeconds(0.5);  // capped at a third of a second: 0.3 becomes about -0.03
  world.Frame();
  // The slightly negative rest rounds to zero and is shown without a sign.
  EXPECT_EQ(label->text, "00");
  EXPECT_FLOAT_EQ(timer->timeRemaining, TimeCount::kCycleSeconds);
}

TEST_F(RaceTimer, PanelStaysHiddenWhileAdsTextIsSet) {
  Build();
  // One frame later this still rounds to 5, where the online panel would otherwise appear.
  timer->timeRemaining = 5.2f;
  timer->showAdsText = true;
  world.Frame();
  EXPECT_EQ(label->text, "05");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(timer->showAdsText);
}

TEST_F(RaceTimer, MissingLabelIsReportedOnce) {
  Build();
  timer->AdTimerText = nullptr;
  world.RunFrames(10);
  EXPECT_EQ(LogCount("TimeCount on RaceTimer: the text label of AdTimerText is missing"), 1u);
}

}  // namespace
}  // namespace game

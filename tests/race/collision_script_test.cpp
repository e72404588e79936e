// Laps, finishing places and the race result at the finish lines; deadly surfaces.
#include <gtest/gtest.h>

#include "platform/sdk/ad_request_log.h"
#include "race/trigger_fixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using testing::TriggerTest;

// Checks what crossing a finish line or hitting a deadly surface does to the race. The table of
// winning places is tested alone, then races are set up with Racing and crossings reported through
// CrossFinish or CrossRivalsLine. Player and rivals share posCounter, so the player's place is the
// number of earlier finishers plus one. The outcome lands in GameManager's flags, while panels and
// other delayed effects are checked by running the clock to just before and just after they are
// due.
TEST(ResultTable, WinsByLevelBandAndPlace) {
  struct Case {
    int level, place;
    bool wins;
  };
  // The cases sit on both sides of each band's edge: third place wins at level 2 but not at level
  // 3, and second place wins at level 9 but not at level 10.
  const Case cases[] = {{0, 1, true},   {0, 3, true},   {0, 4, false}, {2, 3, true},  {2, 4, false},
                        {3, 2, true},   {3, 3, false},  {5, 3, false}, {9, 2, true},  {9, 3, false},
                        {10, 1, true},  {10, 2, false}, {12, 2, false}, {14, 1, true}, {14, 4, false}};
  for (const Case& c : cases)
    EXPECT_EQ(PlaceWinsLevel(c.level, c.place), c.wins) << "level " << c.level << ", place " << c.place;
}

// ridersAhead is the place counter before the player crosses, so {5, 2, false} means finishing
// third at level 5 and losing.
struct FinishCase {
  int level;
  int ridersAhead;
  bool wins;
};

class LastCrossing : public TriggerTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(LastCrossing, DecidesTheRaceByBandAndPlace) {
  const FinishCase& c = GetParam();
  play& p = Racing(c.level);
  // With one lap the first crossing is also the last, whatever lap count the level would have.
  p.totalLaps = 1;
  // Stands in for rivals that have already finished, without riding them round the course.
  p.posCounter = c.ridersAhead;
  CrossFinish(p);

  GameManager& state = GameManager::Instance();
  EXPECT_EQ(p.posCounter, c.ridersAhead + 1);
  EXPECT_EQ(state.level_completed, c.wins);
  EXPECT_EQ(state.game_over, !c.wins);
  EXPECT_TRUE(p.myBike->GetComponent<engine::BikeController>()->stopInput);
  EXPECT_TRUE(p.myBike->transform().Find("RotateCam")->gameObject().activeSelf());
  EXPECT_FALSE(p.BikeControls->activeSelf());
  EXPECT_FALSE(p.GameUII->activeSelf());
  EXPECT_EQ(Playing("WinSound"), c.wins);
  EXPECT_EQ(Playing("LoseSound"), !c.wins);
  // A win has already raised the drag to 5 at this point; a loss has not.
  const float drag = p.myBike->GetComponent<engine::Rigidbody>()->drag;
  if (c.wins)
    EXPECT_EQ(drag, 5.0f);
  else
    EXPECT_NE(drag, 5.0f);

  const std::string place = testing::Numbered("Positions/Place", c.ridersAhead + 1);
  // Offsets count from race time 4.8. The checks at 3.9 and 4.1 bracket a change about four
  // seconds on: the place display after a win, the fail panel after a loss.
  RunToRaceTime(4.8 + 3.9);
  EXPECT_FALSE(Active(place));
  EXPECT_FALSE(p.LevelFailPanel->activeSelf());
  RunToRaceTime(4.8 + 4.1);
  if (c.wins) {
    EXPECT_TRUE(Active(place));
    EXPECT_TRUE(p.myBike->transform().Find("Particles")->gameObject().activeSelf());
    // A win has a second stage: the completed panel appears between 9.4 and 9.6 seconds on the
    // same count, and currentLevel has moved up by one by then.
    RunToRaceTime(4.8 + 9.4);
    EXPECT_FALSE(p.LevelCompleted->activeSelf());
    RunToRaceTime(4.8 + 9.6);
    EXPECT_TRUE(p.LevelCompleted->activeSelf());
    EXPECT_EQ(GameManager::currentLevel, c.level + 1);
  } else {
    EXPECT_TRUE(p.LevelFailPanel->activeSelf());
    EXPECT_FALSE(Active(place));
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, LastCrossing,
                         ::testing::Values(FinishCase{0, 2, true}, FinishCase{2, 3, false}, FinishCase{5, 2, false},
                                           FinishCase{9, 1, true}, FinishCase{12, 1, false}, FinishCase{12, 0, true}),
                         [](const auto& info) {
                           // GoogleTest needs unique names, and the level alone would not do:
                           // level 12 appears twice, with places 2 and 1.
                           return testing::Numbered(testing::Numbered("Level", info.param.level) + "Place",
                                                    info.param.ridersAhead + 1);
                         });

TEST_F(TriggerTest, LossWithSoundsOffIsSilent) {
  PlayerPrefs::SetInt("Sounds", 0);
  play& p = Racing(3);
  // Three riders ahead make the player fourth, which loses at level 3, where third place already
  // does.
  p.posCounter = 3;
  CrossFinish(p);
  EXPECT_TRUE(GameManager::Instance().game_over);
  EXPECT_FALSE(Playing("LoseSound"));
  EXPECT_FALSE(Playing("WinSound"));
}

TEST_F(TriggerTest, WinVibratesOnceAndCheersTheRider) {
  PlayerPrefs::SetInt("VibrateMode", 1);
  play& p = Racing(0);
  const int before = vibrations();
  CrossFinish(p);
  EXPECT_EQ(vibrations(), before + 1);
  world.Frame();  // the animation pass takes the trigger
  EXPECT_EQ(p.myBike->transform().Find("Main/Player")->gameObject().GetComponent<engine::Animator>()->currentState(),
            "Win");
}

TEST_F(TriggerTest, TwoLapRaceCountsTheFirstCrossingAndIgnoresBouncesForFiveSeconds) {
  play& p = Racing(7);
  ASSERT_EQ(p.totalLaps, 2);
  CrossFinish(p);
  // The first of two crossings moves the lap from 1 to 2 and updates both texts, but takes no
  // finishing place, so posCounter stays at 0.
  EXPECT_EQ(p.myLap, 2);
  EXPECT_EQ(p.CurrentLapps->text, "2");
  EXPECT_EQ(Obj("CurrLap").GetComponent<engine::Text>()->text, "2");
  EXPECT_EQ(p.posCounter, 0);
  EXPECT_FALSE(GameManager::Instance().level_completed);
  EXPECT_TRUE(p.BikeControls->activeSelf());

  // Bouncing back over the line within 5 s decides nothing.
  RunToRaceTime(4.8 + 4.9);
  CrossFinish(p);
  EXPECT_EQ(p.posCounter, 0);
  EXPECT_FALSE(GameManager::Instance().level_completed);

  // Just past the five seconds the crossing counts again, and as the second of two laps it takes
  // first place and wins.
  RunToRaceTime(4.8 + 5.1);
  CrossFinish(p);
  EXPECT_EQ(p.posCounter, 1);
  EXPECT_TRUE(GameManager::Instance().level_completed);
}

TEST_F(TriggerTest, NoCrossingCountsOnceTheRaceIsOver) {
  play& p = Racing(7);
  // Set by hand before crossing, so an unchanged lap and a clear once flag show that the crossing
  // was turned away before it altered either.
  GameManager::Instance().game_over = true;
  CrossFinish(p);
  EXPECT_EQ(p.myLap, 1);
  EXPECT_FALSE(Script(*p.myBike).once);
}

TEST_F(TriggerTest, RivalCountsAtItsLineOnlyPastAHundredWaypoints) {
  play& p = Racing(7);
  engine::GameObject& rival = *p.aiBikes[0];

  // Standing at the start: the crossing does not count.
  CrossRivalsLine(p, rival);
  EXPECT_EQ(Script(rival).currentLap, 1);
  EXPECT_FALSE(Script(rival).once);

  RideMostOfALap(rival, world);
  // Makes sure the ride really passed the hundred-waypoint limit; otherwise the next crossing
  // would be refused like the first, and the lap check would fail for a misleading reason.
  ASSERT_GT(rival.GetComponent<engine::AIVehicleController>()->waypointsPassed(), 100);
  CrossRivalsLine(p, rival);
  EXPECT_EQ(Script(rival).currentLap, 2);
  EXPECT_EQ(p.posCounter, 0);

  // Its last crossing: a finishing place, its controller off at once and drag 5 a second later.
  const double last = raceTime() + 5.1;
  RunToRaceTime(last);
  CrossRivalsLine(p, rival);
  EXPECT_EQ(p.posCounter, 1);
  auto* ai = rival.GetComponent<engine::AIVehicleController>();
  EXPECT_FALSE(ai->mayDrive);
  EXPECT_FALSE(ai->enabled());
  auto* body = rival.GetComponent<engine::Rigidbody>();
  EXPECT_NE(body->drag, 5.0f);
  RunToRaceTime(last + 1.1);
  EXPECT_EQ(body->drag, 5.0f);
}

TEST_F(TriggerTest, PlayerPlaceCountsTheRivalsThatFinishedFirst) {
  play& p = Racing(0);  // one lap, won in places 1 to 3
  // Two rivals on a one-lap race raise posCounter to 2, so the player's crossing makes it 3, the
  // last winning place at level 0.
  for (int i = 0; i < 2; ++i) {
    RideMostOfALap(*p.aiBikes[i], world);
    CrossRivalsLine(p, *p.aiBikes[i]);
  }
  CrossFinish(p);
  EXPECT_EQ(p.posCounter, 3);
  EXPECT_TRUE(GameManager::Instance().level_completed);
}

TEST_F(TriggerTest, RivalOnADeadlySurfaceEndsThePlayersRace) {
  play& p = Racing(4);
  engine::Collision hit;
  hit.gameObject = &Obj("Water");
  // The hit goes to a rival's script, yet it sets the shared game_over flag and requests the ad
  // within the same call. The fail panel needs only one more frame, not the four seconds that
  // follow a lost finish.
  Script(*p.aiBikes[1]).OnCollisionEnter(hit);
  EXPECT_TRUE(GameManager::Instance().game_over);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
  world.Frame();
  EXPECT_TRUE(p.LevelFailPanel->activeSelf());

  // An earlier loss does not block it: the race controller's loss runs again.
  Script(*p.myBike).OnCollisionEnter(hit);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 2u);

  // Other surfaces are harmless.
  engine::Collision road;
  road.gameObject = p.finishOppo;
  Script(*p.myBike).OnCollisionEnter(road);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 2u);
}

TEST_F(TriggerTest, DeadlySurfaceAfterAWinChangesNothing) {
  play& p = Racing(0);
  CrossFinish(p);
  ASSERT_TRUE(GameManager::Instance().level_completed);
  engine::Collision hit;
  hit.gameObject = &Obj("Water");
  // The win is already decided, so the hit neither sets game_over nor requests an ad.
  Script(*p.myBike).OnCollisionEnter(hit);
  EXPECT_FALSE(GameManager::Instance().game_over);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
}

// The physics step, not the test, reports the crossing: the finish line's tag and the bike's
// collider reach the component on the bike's body.
TEST_F(TriggerTest, RidingThroughTheFinishLineEndsAOneLapRace) {
  play& p = Racing(0);
  p.finishPoint->SetActive(true);  // as the last course checkpoint does
  // Physics reports overlaps between colliders, so without a box on the bike the line would have
  // nothing to detect.
  p.myBike->AddComponent<engine::BoxCollider>();
  p.myBike->GetComponent<engine::Rigidbody>()->SetPosition(p.finishPoint->transform().position());
  // Several frames, because a frame need not contain a physics step.
  world.RunFrames(3);
  EXPECT_EQ(p.posCounter, 1);
  EXPECT_TRUE(GameManager::Instance().level_completed);
}

}  // namespace
}  // namespace game

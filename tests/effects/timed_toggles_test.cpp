// Timed toggles on the simulated clock: each family's state at moments inside its cycle, the
// race-running gate, missing children and objects that go away.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/timed_toggles.h"
#include "effects_world.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_mesh.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

// Steps the simulated clock through blinking texts, fires, light bars, sirens and a particle
// burst, and reads their state at moments inside each cycle. Police lights and sirens also obey
// the race state, which the tests set through StartRace and the GameManager flags; their timers
// keep running while that gate is closed. The world's count of timed calls shows whether a cycle
// has ended, doubled or outlived its object. Sample times sit a little away from the switching
// moments, so a frame more or less does not matter.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The helpers are public because the table's builders call LightBar through a Toggles&, which
// protected access would refuse inside a test class derived from it.
class Toggles : public testing::EffectsWorld {
 public:
  // A light bar: two children, named for the police lights.
  GameObject& LightBar(const char* name) {
    GameObject& bar = GameObject::Create(name);
    // The order counts: red becomes child 0 and blue child 1, the indices that On takes.
    GameObject::Create("RedLight", &bar.transform());
    GameObject::Create("BlueLight", &bar.transform());
    return bar;
  }
  // Reads the child's own flag, whatever the parent's state. The index must exist, as children()
  // is not checked here.
  static bool On(GameObject& parent, int child) {
    return parent.transform().children()[static_cast<size_t>(child)]->gameObject().activeSelf();
  }
};

// One moment of a cycle: at `at` seconds, what `probe` reads.
struct Moment {
  // Seconds since the family's object was built, not absolute time; the moments of one family must
  // be in rising order because the clock only runs forward.
  double at;
  int expected;
};
struct Family {
  const char* name;
  std::function<std::function<int()>(Toggles&)> build;  // makes the object, gives the probe
  std::vector<Moment> moments;
};

TEST_F(Toggles, EachFamilyHoldsItsStatesForItsTimes) {
  // Red is 1 and white 2; any other colour gives 0, which no row expects, so a wrong tint fails.
  auto colour = [](const Color& c) { return c == kRed ? 1 : (c == kWhite ? 2 : 0); };
  const Family families[] = {
      {"BlinkIt",
       [&](Toggles&) -> std::function<int()> {
         auto& t = GameObject::Create("sign").AddComponent<engine::TextMesh>();
         t.gameObject().AddComponent<BlinkIt>();
         // Captures the component by reference, so the probe reads the live colour whenever it is
         // called.
         return [&t, colour] { return colour(t.color); };
       },
       {{0.5, 1}, {1.5, 2}, {2.5, 1}, {3.5, 2}}},
      {"BlinkWrong",
       [&](Toggles&) -> std::function<int()> {
         auto& t = GameObject::Create("warning").AddComponent<engine::Text>();
         t.gameObject().AddComponent<BlinkWrong>();
         return [&t, colour] { return colour(t.color); };
       },
       {{0.5, 1}, {1.5, 2}, {2.5, 1}}},
      {"FireOnOff: shown 2 s, hidden 3 s",
       [](Toggles&) -> std::function<int()> {
         GameObject& fire = GameObject::Create("fire");
         // The component switches off its own object and must still bring it back 3 s later, so
         // its timer has to run while the object is inactive.
         fire.AddComponent<FireOnOff>();
         return [&fire] { return fire.activeSelf() ? 1 : 0; };
       },
       {{1.9, 1}, {2.1, 0}, {4.9, 0}, {5.1, 1}, {6.9, 1}, {7.1, 0}}},
      {"LightOnOff: 0.8 s each",
       [](Toggles& w) -> std::function<int()> {
         GameObject& bar = w.LightBar("beacon");
         bar.AddComponent<LightOnOff>();
         // Child 0 adds 1 and child 1 adds 2, so 0 means both dark and 3 both lit; expecting 1 or
         // 2 demands exactly one light.
         return [&bar] { return (On(bar, 0) ? 1 : 0) + (On(bar, 1) ? 2 : 0); };
       },
       {{0.4, 1}, {1.2, 2}, {2.0, 1}, {2.8, 2}}},
      {"FalseThis: once, at 8 s",
       [](Toggles&) -> std::function<int()> {
         GameObject& o = GameObject::Create("runner");
         // The last sample, at 20 s, shows that the object is not brought back as a fire would be.
         o.AddComponent<FalseThis>();
         return [&o] { return o.activeSelf() ? 1 : 0; };
       },
       {{7.9, 1}, {8.1, 0}, {20.0, 0}}},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    // Earlier families have already used up time on the same clock, so each one's moments are
    // counted from here.
    const double t0 = engine::Time::time;
    auto probe = f.build(*this);
    for (const Moment& m : f.moments) {
      RunTo(t0 + m.at);
      EXPECT_EQ(probe(), m.expected) << "at " << m.at << " s";
    }
  }
  EXPECT_EQ(Errors(), 0u) << FirstError();
}

// Enabled again at 1.8 s, the text must turn white at 2.8 s. The first cycle would have been red
// from 2 s to 3 s, so white at 2.9 s proves that the beat was restarted.
TEST_F(Toggles, BlinkingStartsAFreshCycleOnEveryEnable) {
  auto& t = GameObject::Create("warning").AddComponent<engine::Text>();
  t.gameObject().AddComponent<BlinkWrong>();
  RunTo(1.5);
  t.gameObject().SetActive(false);
  RunTo(1.8);
  t.gameObject().SetActive(true);  // red again at once, white a second later
  EXPECT_EQ(t.color, kRed);
  RunTo(2.7);
  EXPECT_EQ(t.color, kRed);
  RunTo(2.9);
  EXPECT_EQ(t.color, kWhite);
  EXPECT_EQ(world.timedCallCount(), 1u) << "one cycle, not one per enable";
}

TEST_F(Toggles, PlayNosFiresAtTwoSecondsThenEveryFour) {
  GameObject& o = GameObject::Create("nos");
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  ps.playOnAwake = false;
  ps.Stop();  // it played when it was made
  o.AddComponent<PlayNos>();
  std::vector<double> starts;
  // Ends after the start at 10 s and before the next one due at 14 s, which gives exactly three.
  while (engine::Time::time < 11) {
    world.Frame();
    if (ps.isPlaying()) starts.push_back(engine::Time::time);
    ps.Stop();  // so each start shows as one frame of playing
  }
  // An ASSERT, because the lines below index three entries.
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(starts[0], 2.0, 0.02);
  EXPECT_NEAR(starts[1], 6.0, 0.02);
  EXPECT_NEAR(starts[2], 10.0, 0.02);
}

TEST_F(Toggles, PoliceLightsKeepTheirSceneStateUntilTheRaceRunsThenAlternate) {
  GameObject& car = LightBar("police");
  // Gives the bar an uneven state, red on and blue off, so any switching before the race would
  // show.
  car.transform().children()[1]->gameObject().SetActive(false);
  car.AddComponent<PoliceLight>();
  RunTo(2.2);
  EXPECT_TRUE(On(car, 0));
  EXPECT_FALSE(On(car, 1));
  // With both lights dark, a beat that slipped through the closed gate would light one of them.
  car.transform().children()[0]->gameObject().SetActive(false);
  StartRace(false);  // the controller is there, the level not started
  RunTo(3.2);
  EXPECT_FALSE(On(car, 0));
  EXPECT_FALSE(On(car, 1));
  StartRace(true);
  // The timer kept its beat through the closed gate (red each whole second from the start,
  // blue each half): blue from 3.5, red from 4.0, ...
  RunTo(3.7);
  EXPECT_FALSE(On(car, 0));
  EXPECT_TRUE(On(car, 1));
  RunTo(4.2);
  EXPECT_TRUE(On(car, 0));
  EXPECT_FALSE(On(car, 1));
  // Set at 4.2 s, while red is lit. At 5.7 s blue would be on if the lights still alternated, so
  // red shows that they are held.
  GameManager::Instance().game_over = true;
  RunTo(5.7);
  EXPECT_TRUE(On(car, 0)) << "held once the race is over";
  EXPECT_FALSE(On(car, 1));
}

TEST_F(Toggles, SirensAreSilentWhilePausedAndComeBackInStep) {
  GameObject& car = GameObject::Create("police");
  auto& first = car.AddComponent<engine::AudioSource>();
  first.clip = engine::SoundLibrary::Get("SirenLoop");
  first.loop = true;
  GameObject& child = GameObject::Create("Siren2", &car.transform());
  auto& second = child.AddComponent<engine::AudioSource>();
  second.clip = engine::SoundLibrary::Get("SirenLoop");
  second.loop = true;
  StartRace(true);
  // Paused before the component is added, so its first turns already fall in the pause.
  GameManager::Instance().pause = true;
  car.AddComponent<SirenPlay>();
  RunTo(7.0);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_FALSE(second.isPlaying());
  GameManager::Instance().pause = false;
  RunTo(7.4);  // the cycle is still on its own beat: the first siren is due at 7.5
  EXPECT_FALSE(first.isPlaying());
  RunTo(7.6);
  EXPECT_TRUE(first.isPlaying());
  EXPECT_FALSE(second.isPlaying());
  // The first siren has handed over to the second by now; only one of them sounds at a time.
  RunTo(9.1);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());
}

TEST_F(Toggles, AMissingChildIsReportedOnceAndEndsThatCycle) {
  // The race must be running, or the gated police lights and siren would not get as far as looking
  // for their missing parts.
  StartRace(true);
  GameObject& police = GameObject::Create("police");
  GameObject::Create("RedLight", &police.transform());
  police.AddComponent<PoliceLight>();
  GameObject& siren = GameObject::Create("siren");
  siren.AddComponent<engine::AudioSource>().clip = engine::SoundLibrary::Get("SirenLoop");
  siren.AddComponent<SirenPlay>();
  GameObject& beacon = GameObject::Create("beacon");
  GameObject::Create("only", &beacon.transform());
  beacon.AddComponent<LightOnOff>();
  // Long enough for many cycles, so a single message means the cycle ended there; the timed call
  // count of 0 confirms that nothing is retried.
  RunTo(20.0);
  EXPECT_EQ(LogCount("PoliceLight on police: its child \"BlueLight\" is missing"), 1u);
  EXPECT_EQ(LogCount("SirenPlay on siren: the audio source of its child \"Siren2\" is missing"), 1u);
  EXPECT_EQ(LogCount("LightOnOff on beacon: its second light (child 1) is missing"), 1u);
  EXPECT_EQ(world.timedCallCount(), 0u);
}

TEST_F(Toggles, ADestroyedObjectLeavesNoTimerBehindAndASceneChangeNone) {
  GameObject& fire = GameObject::Create("fire");
  fire.AddComponent<FireOnOff>();
  GameObject& bar = LightBar("police");
  bar.AddComponent<PoliceLight>();
  RunTo(2.5);  // the fire is off, waiting on its timer
  // One pending call for the fire and one for the police lights, whose timer runs although no race
  // has started.
  EXPECT_EQ(world.timedCallCount(), 2u);
  GameObject::Destroy(&fire);
  // Past 5 s, when the destroyed fire would have been shown again.
  RunTo(6.0);
  EXPECT_EQ(world.timedCallCount(), 1u);
  world.BuildScene("Next", [](engine::Scene&) { GameObject::Create("empty"); });
  world.Frame();
  EXPECT_EQ(world.timedCallCount(), 0u);
  // Runs on after the scene change so that a leftover call on a removed object would have time to
  // log an error.
  RunTo(10.0);
  EXPECT_EQ(Errors(), 0u) << FirstError();
}

}  // namespace
}  // namespace game

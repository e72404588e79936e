// Pop-in panels and texts, and the sliding row of buttons, on the simulated clock.
#include <gtest/gtest.h>

#include <functional>

#include "effects/pop_ins.h"
#include "effects/ui_buttons.h"
#include "effects_world.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace game {
namespace {

using engine::EaseType;
using engine::GameObject;
using engine::Vector3;

// Drives the pop-in components and the sliding button row through simulated time and reads scale,
// position, active flag and time scale at chosen moments. RunTo takes an absolute time, so a check
// that starts late adds its own start time first. The panel tests attach a component and then move
// the clock, while the row tests fill an inactive row and switch it on afterwards. The row tests
// also depend on the game's pause flag and the global time scale, which the row itself changes.
class PopIns : public testing::EffectsWorld {};

// One table row: `add` attaches the component, which must then reach scale `target` along `ease`,
// `time` seconds after a wait of `delay` seconds.
struct PopIn {
  const char* name;
  std::function<void(GameObject&)> add;
  Vector3 target;
  float delay, time;
  EaseType ease;
  // Seconds from the moment the component is added, not from the end of its growth.
  float hidesAt;  // 0: stays
  // False only skips the check on the scale after hiding; it does not demand that the scale be
  // kept.
  bool shrinksWhenHidden;
};

TEST_F(PopIns, EachGrowsFromNothingOnItsCurveAndSomeHideAgain) {
  const PopIn cases[] = {
      {"ScaleIt", [](GameObject& o) { o.AddComponent<ScaleIt>(); }, Vector3::one(), 0, 0.3f, EaseType::linear, 3.0f, true},
      {"ShowCongrats", [](GameObject& o) { o.AddComponent<ShowCongrats>(); }, Vector3::one(), 0, 0.3f, EaseType::linear, 1.5f, true},
      {"UIText", [](GameObject& o) { o.AddComponent<UIText>(); }, Vector3::one(), 0.3f, 0.2f, EaseType::easeOutExpo, 0, true},
      {"UnlockText", [](GameObject& o) { o.AddComponent<UnlockText>(); }, {0.7f, 0.7f, 1}, 0.3f, 0.3f, EaseType::easeOutExpo, 0, false},
  };
  for (const PopIn& c : cases) {
    SCOPED_TRACE(c.name);
    const double t0 = engine::Time::time;  // each case from its own start
    GameObject& o = GameObject::Create(c.name);
    // Zeroed before the component is added, so the reading during the delay is 0 even if the
    // component leaves the scale alone.
    o.transform().SetLocalScale(Vector3::zero());
    c.add(o);
    auto runTo = [&](double t) { RunTo(t0 + t); };
    runTo(c.delay * 0.9);
    EXPECT_NEAR(o.transform().localScale().x, 0.0f, 1e-4f) << "still waiting for its delay";
    // Half way through the growth: ScaleIt is read at 0.15 s and should be near 0.5, UIText at 0.3
    // + 0.1 = 0.4 s.
    runTo(c.delay + c.time * 0.5);
    EXPECT_NEAR(o.transform().localScale().x, c.target.x * engine::Ease(c.ease, 0.5f), 0.03f);
    // The extra 0.02 s is just over one frame of 1/60 s, so the last step of the growth has been
    // applied.
    runTo(c.delay + c.time + 0.02);
    EXPECT_EQ(o.transform().localScale(), c.target);
    if (c.hidesAt > 0) {
      runTo(c.hidesAt - 0.05);
      EXPECT_TRUE(o.activeSelf());
      runTo(c.hidesAt + 0.05);
      EXPECT_FALSE(o.activeSelf());
    } else {
      // Panels that stay are switched off by hand, so the scale check below covers both ways of
      // hiding.
      o.SetActive(false);
    }
    if (c.shrinksWhenHidden) {
      EXPECT_EQ(o.transform().localScale(), Vector3::zero());
    }
  }
}

// Shown at 0 s, hidden at 1 s and shown again at 2 s, the panel must last until 2 + 3 = 5 s.
TEST_F(PopIns, ShownAgainAfterHidingGrowsAgainAndGetsItsFullTime) {
  GameObject& o = GameObject::Create("toast");
  o.AddComponent<ScaleIt>();
  RunTo(1.0);
  o.SetActive(false);
  RunTo(2.0);
  o.SetActive(true);  // the first showing's hide (due at 3 s) must not cut this one short
  // Read before any frame runs: the reset to zero happens during the activation itself, so the
  // full-size panel never flashes up.
  EXPECT_EQ(o.transform().localScale(), Vector3::zero());
  RunTo(2.4);
  EXPECT_EQ(o.transform().localScale(), Vector3::one());
  RunTo(4.9);
  EXPECT_TRUE(o.activeSelf());
  RunTo(5.1);
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(PopIns, TextEffectSwellsPlaysTheUpgradeSoundSettlesAndSwitchesItselfOff) {
  auto& sound = GameObject::Create("UpgradeSound").AddComponent<engine::AudioSource>();
  sound.clip = engine::SoundLibrary::Get("UpgradeSound");
  sound.playOnAwake = false;
  // playOnAwake is cleared only once the source exists, so a start that has already happened must
  // be stopped or the check at 0.99 s would see it.
  sound.Stop();
  GameObject& o = GameObject::Create("NewBike");
  auto& effect = o.AddComponent<TextEffect>();
  RunTo(0.79);
  EXPECT_EQ(o.transform().localScale(), Vector3::one());
  RunTo(0.99);
  EXPECT_FALSE(sound.isPlaying());
  RunTo(1.02);
  EXPECT_TRUE(sound.isPlaying());
  RunTo(1.31);
  EXPECT_NEAR(o.transform().localScale().x, 1.3f, 1e-3f);
  RunTo(1.56);  // half way back, linear
  EXPECT_NEAR(o.transform().localScale().x, 1.15f, 0.02f);
  RunTo(1.85);
  EXPECT_EQ(o.transform().localScale(), Vector3::one());
  // The effect stays enabled for a moment after the scale has settled, then disables only itself;
  // its object stays active.
  EXPECT_TRUE(effect.enabled());
  RunTo(1.95);
  EXPECT_FALSE(effect.enabled());
  EXPECT_TRUE(o.activeSelf());
  const double again = engine::Time::time;
  effect.SetEnabled(true);  // replays
  RunTo(again + 1.3);
  EXPECT_NEAR(o.transform().localScale().x, 1.3f, 0.01f);
}

TEST_F(PopIns, TextEffectWithoutTheSoundSaysSoOnceAndStillSettles) {
  GameObject& o = GameObject::Create("NewBike");
  auto& effect = o.AddComponent<TextEffect>();
  RunTo(2.0);
  // The first run has switched the effect off by now, so this is a real change to enabled and
  // starts a second run, which must not log again.
  effect.SetEnabled(true);
  RunTo(4.0);
  EXPECT_EQ(LogCount("\"UpgradeSound\" is missing"), 1u);
  EXPECT_EQ(o.transform().localScale(), Vector3::one());
}

TEST_F(PopIns, PositionEffectGrowsOverThreeSecondsThenPulsesForGood) {
  GameObject& o = GameObject::Create("Title");
  o.transform().SetLocalScale(Vector3::zero());
  o.AddComponent<PositionEffect>();
  RunTo(3.02);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.02f);
  RunTo(4.0);  // the top of the pulse; z is left alone
  EXPECT_NEAR(o.transform().localScale().x, 1.09f, 0.01f);
  EXPECT_NEAR(o.transform().localScale().y, 1.09f, 0.01f);
  EXPECT_EQ(o.transform().localScale().z, 1.0f);
  RunTo(5.0);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.01f);
  // One tween left means the growth has ended and a single pulse is running, not a new one added
  // per beat.
  EXPECT_EQ(engine::Tween::Count(o), 1);
}

class Buttons : public testing::EffectsWorld {
 protected:
  // Builds a row of n buttons at their off-screen places and returns it still inactive, so the
  // caller can alter `bt` before switching it on.
  UIButtons& Row(int n) {
    GameObject& row = GameObject::Create("Row");
    // Inactive while it is filled, so the component is not enabled with an empty button list.
    row.SetActive(false);
    auto& b = row.AddComponent<UIButtons>();
    for (int i = 0; i < n; ++i) {
      GameObject& button = GameObject::Create(std::string("b").append(std::to_string(i)), &row.transform());
      // Button 0 waits at (6, 0.5) on the right, button 1 at (-6, 0.5) on the left, and later ones
      // at (0, -4) below.
      button.transform().SetLocalPosition({i == 0 ? 6.0f : (i == 1 ? -6.0f : 0.0f), i > 1 ? -4.0f : 0.5f, 0});
      b.bt.push_back(&button);
    }
    return b;
  }
};

TEST_F(Buttons, FiveButtonsSlideInOneAfterAnotherTheLaterOnesUpward) {
  UIButtons& row = Row(5);
  row.gameObject().SetActive(true);
  // The starts are 0.08 s apart: button 4 leaves at 0.25 + 4 * 0.08 = 0.57 s.
  const float delays[] = {0.25f, 0.33f, 0.41f, 0.49f, 0.57f};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    GameObject& b = *row.bt[static_cast<size_t>(i)];
    Vector3 before = b.transform().localPosition();
    RunTo(delays[i] - 0.02);  // frames fall every 1/60 s: stay a frame short
    EXPECT_EQ(b.transform().localPosition(), before) << "not yet";
  }
  // With a slide of 0.2 s the last button arrives at 0.57 + 0.2 = 0.77 s, so the whole row is at
  // rest here.
  RunTo(1.0);
  EXPECT_NEAR(row.bt[0]->transform().localPosition().x, 2.45f, 1e-4f);
  EXPECT_NEAR(row.bt[1]->transform().localPosition().x, -2.45f, 1e-4f);
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_NEAR(row.bt[i]->transform().localPosition().y, -1.8f, 1e-4f);
    EXPECT_EQ(row.bt[i]->transform().localPosition().x, 0.0f);
  }
  EXPECT_EQ(row.bt[0]->transform().localPosition().y, 0.5f) << "the other axes are kept";
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  row.gameObject().SetActive(false);  // back off screen for the next opening
  EXPECT_EQ(row.bt[0]->transform().localPosition(), Vector3(6, 0.5f, 0));
  EXPECT_EQ(row.bt[1]->transform().localPosition(), Vector3(-6, 0.5f, 0));
  EXPECT_EQ(row.bt[3]->transform().localPosition(), Vector3(0, -4, 0));
}

TEST_F(Buttons, OnAPausedGameTheRowSlidesInAtFullSpeedAndThenFreezesTheGame) {
  GameManager::Instance().pause = true;
  // At this scale the slide would take a hundred times as long, so the row has to set the clock
  // back to 1 as it opens.
  engine::Time::timeScale = 0.01f;
  UIButtons& row = Row(2);
  row.gameObject().SetActive(true);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  RunTo(0.33 + 0.2 - 0.02);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // Counted in frames because a stopped clock would not reach a later target time.
  world.RunFrames(3);  // button 1 arrives at 0.53 s and the clock stops there
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_NEAR(engine::Time::time, 0.53, 0.02);
  EXPECT_NEAR(row.bt[1]->transform().localPosition().x, -2.45f, 1e-4f);
}

// The freeze hangs on the second button's arrival, so with an empty second slot the game keeps
// running even though pause is set.
TEST_F(Buttons, OneButtonOrAMissingOneLeavesTheClockRunning) {
  GameManager::Instance().pause = true;
  UIButtons& row = Row(1);
  row.bt.push_back(nullptr);
  row.gameObject().SetActive(true);
  for (int i = 0; i < 60; ++i) world.Frame();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_NEAR(row.bt[0]->transform().localPosition().x, 2.45f, 1e-4f);
  row.gameObject().SetActive(false);
  row.gameObject().SetActive(true);  // opened again: the gap is not reported again
  EXPECT_EQ(LogCount("UIButtons on Row: button 1 is missing"), 1u);
  row.gameObject().SetActive(false);
}

}  // namespace
}  // namespace game

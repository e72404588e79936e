// A full-screen ad holds the game behind it and gives it back exactly as it was; touches on
// the ad never reach the interface beneath, for a finger or a script.
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"

namespace engine {
namespace {

class RaceClockProbe : public Component {
  ENGINE_COMPONENT(RaceClockProbe)
 public:
  int rings = 0;
  float counted = 0;  // game time seen through Update, as a race timer counts it
  void Ring() { ++rings; }
  void Update() override { counted += Time::deltaTime; }
};

const ClassInfo& RaceClockProbe::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<RaceClockProbe>("RaceClockProbe").Op("Ring", &RaceClockProbe::Ring));
  return info;
}

class AdHold : public ::testing::Test {
 protected:
  ~AdHold() override {
    Time::timeScale = 1;
    AudioListener::Reset();
  }
  void ShowAd(float length, ViewerAction viewer = ViewerAction::WatchToEnd) {
    ASSERT_TRUE(FullScreenAdPresenter::Instance().Present({"primary", "interstitial", "unit", 0, length}, viewer,
                                                           [this](AdOutcome) { ++ended; }));
  }
  World world;
  int ended = 0;
};

TEST_F(AdHold, GameTimeStandsWhileTheAdShowsAndEverythingTheGameSetComesBackUntouched) {
  auto& probe = GameObject::Create("Timer").AddComponent<RaceClockProbe>();
  GameObject& pausePanel = GameObject::Create("PausePanel");
  auto& music = GameObject::Create("Music").AddComponent<AudioSource>();
  music.clip = SoundLibrary::Get("MenuMusic");
  music.loop = true;
  music.ignoreListenerPause = true;  // plays on through the player's pause, not through an ad
  music.Play();
  world.Frame();
  probe.Invoke("Ring", 1.0f);
  world.RunFor(0.5);
  const float before = probe.counted;
  EXPECT_NEAR(before, 0.5f, 0.05f);

  // The player's pause, as the game set it before the ad.
  Time::timeScale = 0.01f;
  AudioListener::volume = 0.3f;
  AudioListener::pause = true;
  ShowAd(4);
  world.RunFor(3);
  EXPECT_TRUE(world.gameTimeHeld());
  EXPECT_TRUE(AudioSystem::Instance().heldForPlatform());
  EXPECT_FLOAT_EQ(probe.counted, before);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  const float heldAt = music.time();
  world.RunFor(0.2);
  EXPECT_FLOAT_EQ(music.time(), heldAt);  // the game's sound stands under the ad's
  // The game may set its own steps while the ad shows (an offer's time scale): they hold.
  Time::timeScale = 1;
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(probe.counted, before);
  EXPECT_EQ(probe.rings, 0);

  world.RunFor(0.35);  // the ad ends at 4 s
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(world.gameTimeHeld());
  EXPECT_FALSE(AudioSystem::Instance().heldForPlatform());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume, 0.3f);
  EXPECT_TRUE(AudioListener::pause);
  EXPECT_TRUE(pausePanel.activeSelf());
  EXPECT_EQ(probe.rings, 0);
  EXPECT_TRUE(music.isPlaying());
  world.RunFor(0.6);
  EXPECT_EQ(probe.rings, 1);  // the timed call ran on once game time came back
  EXPECT_NEAR(probe.counted, before + 0.65f, 0.05f);
}

TEST_F(AdHold, AClosedAdReleasesTheHoldBeforeTheGameHearsOfIt) {
  bool heldInCallback = true;
  ASSERT_TRUE(FullScreenAdPresenter::Instance().Present({"primary", "rewarded", "unit", 0, 3}, ViewerAction::Player,
                                                         [&](AdOutcome) { heldInCallback = world.gameTimeHeld(); }));
  world.RunFor(1);
  FullScreenAdPresenter::Instance().Close();
  EXPECT_FALSE(heldInCallback);
  EXPECT_FALSE(world.gameTimeHeld());
}

TEST_F(AdHold, NeitherATouchNorAScriptedPressReachesAButtonUnderTheAd) {
  Transform& canvas = ui::CreateCanvas("Canvas").transform();
  Button& resume = ui::CreateButton("Resume", canvas, "RESUME", {0, 0}, {260, 64});
  int clicks = 0;
  resume.onClick.AddListener([&] { ++clicks; });
  world.Frame();
  ShowAd(4);
  world.Frame();

  const Vector2 centre = resume.gameObject().GetComponent<RectTransform>()->screenCenter();
  InputSystem::Instance().InjectTouchDown(0, centre);
  InputSystem::Instance().InjectTouchUp(0, centre);
  world.Frame();
  EXPECT_EQ(clicks, 0);
  UIActionResult r = EventSystem::Instance().Click(resume.gameObject());
  EXPECT_FALSE(r);
  EXPECT_EQ(r.reason, "'Canvas/Resume' is covered by the full-screen ad");
  EXPECT_EQ(clicks, 0);

  world.RunFor(4.5);
  ASSERT_FALSE(FullScreenAdPresenter::Instance().showing());
  EXPECT_TRUE(EventSystem::Instance().Click(resume.gameObject()));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine

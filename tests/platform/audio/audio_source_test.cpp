/*
 * Checks what an AudioSource reports as simulated time passes: whether it sounds, where it is in
 * its clip, and which events reach the recording backend. Each test makes sources with Speaker,
 * gives them flat clips of known length, and moves the clock with Run. Positions are compared with
 * a small tolerance, since time passes in steps rather than continuously. The listener's pause and
 * the time scale are globals that affect sources beyond the one under test.
 */
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/sound_library.h"
#include "platform/core/class_info.h"

using namespace engine;
using audio_test::Flat;

namespace {
class Sources : public audio_test::AudioWorld {};
}  // namespace

TEST_F(Sources, PlayingLastsTheClipInRealTimeEvenInAPausedGame) {
  AudioSource& s = Speaker("Speaker", Flat("half", 0.5f));
  // If the clip followed game time, 0.45 s would move it by only 0.0045 s, so the checks below
  // tell the two clocks apart.
  Time::timeScale = 0.01f;
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  Run(0.45);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.45f, 0.02f);
  Run(0.1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);

  ASSERT_EQ(recorder->Starts().size(), 1u);
  const AudioEvent start = recorder->Starts()[0];
  EXPECT_EQ(start.sourcePath, "Speaker");
  EXPECT_EQ(start.clipName, "half");
  EXPECT_EQ(start.realTime, 0.0);
  EXPECT_EQ(recorder->Count(AudioEventKind::End, "Speaker"), 1u);
  EXPECT_TRUE(recorder->Started("half"));
  EXPECT_FALSE(recorder->Started("other"));
}

TEST_F(Sources, ALoopingSourcePlaysOnAndItsTimeWraps) {
  AudioSource& s = Speaker("Loop", Flat("half", 0.5f));
  s.loop = true;
  s.Play();
  // Two full passes of 0.5 s and then 0.25 s into the third.
  Run(1.25);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.25f, 0.02f);
  s.loop = false;  // read live: this pass through the clip is the last
  Run(0.3);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, TheListenersPauseHoldsSourcesThatDoNotIgnoreItAndTheyCarryOnAfterwards) {
  AudioSource& effect = Speaker("Effect", Flat("one", 1.0f));
  AudioSource& music = Speaker("Music", Flat("one", 1.0f));
  music.ignoreListenerPause = true;
  effect.Play();
  music.Play();
  Run(0.25);
  AudioListener::pause = true;
  EXPECT_FALSE(effect.isPlaying());  // stops sounding at once
  EXPECT_TRUE(effect.hasSound());    // but is held, not stopped
  // The music had 0.75 s left and runs out during the pause, while the effect keeps its place at
  // 0.25 s.
  Run(2.0);
  EXPECT_NEAR(effect.time(), 0.25f, 0.02f);
  EXPECT_FALSE(music.isPlaying());  // played out through the pause
  EXPECT_FALSE(music.hasSound());

  // Started during the pause: held from its first sample.
  AudioSource& late = Speaker("Late", Flat("one", 1.0f));
  late.Play();
  Run(0.5);
  EXPECT_EQ(late.time(), 0.0f);
  EXPECT_FALSE(late.isPlaying());

  AudioListener::pause = false;
  EXPECT_TRUE(effect.isPlaying());
  // The effect resumes from 0.25 s and reaches 0.95 s, just short of its end; the next 0.1 s
  // finishes it. The late source, held at 0 until now, is then at 0.7 + 0.1 = 0.8 s.
  Run(0.7);
  EXPECT_TRUE(effect.isAudible());
  Run(0.1);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_NEAR(late.time(), 0.8f, 0.02f);
}

TEST_F(Sources, PauseHoldsUnPauseContinuesAndStopRewinds) {
  AudioSource& s = Speaker("S", Flat("one", 1.0f));
  s.Play();
  Run(0.3);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Longer than the whole clip, so a source that went on counting while paused would have ended.
  Run(1.0);
  EXPECT_NEAR(s.time(), 0.3f, 0.02f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  Run(0.2);
  EXPECT_NEAR(s.time(), 0.5f, 0.02f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
  s.Stop();  // stopping a stopped source tells nobody
  std::vector<AudioEventKind> kinds;
  for (const AudioEvent& e : recorder->events()) kinds.push_back(e.kind);
  // The full list is compared, so an extra Stop from the second call, or an End for a clip that
  // was cut short, would fail here.
  EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause, AudioEventKind::UnPause,
                                                AudioEventKind::Stop}));
}

TEST_F(Sources, PitchIsThePlaybackRate) {
  AudioSource& fast = Speaker("Fast", Flat("one", 1.0f));
  AudioSource& held = Speaker("Held", Flat("one", 1.0f));
  fast.pitch = 2.0f;
  held.pitch = 0.0f;
  fast.Play();
  held.Play();
  // At twice the rate 0.45 s covers 0.9 s of the clip, and the next 0.1 s goes past the end. At
  // pitch 0 the source never advances, yet it still counts as playing.
  Run(0.45);
  EXPECT_TRUE(fast.isPlaying());
  EXPECT_NEAR(fast.time(), 0.9f, 0.04f);
  Run(0.1);
  EXPECT_FALSE(fast.isPlaying());
  EXPECT_TRUE(held.isPlaying());
  EXPECT_EQ(held.time(), 0.0f);
}

TEST_F(Sources, AOneShotPlaysOnTopWithoutChangingTheClip) {
  AudioSource& s = Speaker("Kicker", Flat("long", 2.0f));
  auto shot = Flat("shot", 0.25f);
  // The source's own clip has not been started, so isPlaying is true because of the one-shot alone
  // and turns false when its 0.25 s are over.
  s.PlayOneShot(shot);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.clip->name(), "long");
  Run(0.3);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  s.PlayOneShot(shot, 0.5f);
  s.Stop();  // the one-shot goes with the clip
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(recorder->Count(AudioEventKind::PlayOneShot, "shot"), 2u);

  s.PlayOneShot(nullptr);
  EXPECT_TRUE(LogSink::Instance().Contains("PlayOneShot on 'Kicker' was called with no clip"));
}

TEST_F(Sources, PlayOnAwakeStartsOnEnableAndDisablingStops) {
  // Clip and loop are set inside the builder, before the sources wake, so play on awake finds them
  // ready and no frame is needed.
  world.BuildScene("s", [](Scene&) {
    auto& s = GameObject::Create("Music").AddComponent<AudioSource>();
    s.clip = audio_test::Flat("tune", 3.0f);
    s.loop = true;
    auto& quiet = GameObject::Create("NoClip").AddComponent<AudioSource>();  // play on awake, no clip
    (void)quiet;
  });
  GameObject* music = GameObject::Find("Music");
  AudioSource* s = music->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(GameObject::Find("NoClip")->GetComponent<AudioSource>()->isPlaying());
  // Waking without a clip is no mistake and stays silent; only an explicit Play on such a source
  // is reported, as at the end of this test.
  EXPECT_FALSE(LogSink::Instance().Contains("has no clip"));

  music->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Play on a disabled source is refused with a message, and enabling the object below starts it
  // again through play on awake.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(LogSink::Instance().Contains("Can not play a disabled audio source ('Music')"));
  music->SetActive(true);
  EXPECT_TRUE(s->isPlaying());

  AudioSource& empty = Speaker("Empty", nullptr);
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(LogSink::Instance().Contains("AudioSource on 'Empty' has no clip to play"));
}

TEST_F(Sources, ATimeSetWhileStoppedIsWhereTheNextPlayStarts) {
  AudioSource& s = Speaker("S", Flat("one", 1.0f));
  // Play must not rewind here: starting from 0.75 s, a run of 0.2 s ends at 0.95 s.
  s.SetTime(0.75f);
  s.Play();
  Run(0.2);
  EXPECT_NEAR(s.time(), 0.95f, 0.02f);
  s.SetTime(0.1f);  // seeks while playing
  EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
  s.SetTime(50.0f);  // past the end: at the end
  Run(0.02);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, DestroyedSourcesLeaveTheSystem) {
  AudioSource& s = Speaker("Gone", Flat("one", 1.0f));
  s.Play();
  GameObject* o = &s.gameObject();
  // From here on the reference s must not be used, since the object is freed during the run that
  // follows.
  GameObject::Destroy(o);
  Run(0.1);
  EXPECT_TRUE(AudioSystem::Instance().sources().empty());
  Run(0.1);  // nothing left to touch the freed source
}

TEST_F(Sources, NothingMovesWhileTheApplicationIsInTheBackground) {
  AudioSource& s = Speaker("S", Flat("one", 1.0f));
  s.Play();
  Run(0.5);
  world.SetApplicationPaused(true);
  // Three seconds would outlast the clip three times over. The source still reports that it is
  // playing, unlike one held by the listener's pause, and goes on from 0.5 s afterwards.
  Run(3.0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.02f);
  world.SetApplicationPaused(false);
  Run(0.3);
  EXPECT_NEAR(s.time(), 0.8f, 0.02f);
}

TEST_F(Sources, FieldsAndOperationsAreReachableByName) {
  AudioSource& s = Speaker("Named", nullptr);
  const ClassInfo& info = s.classInfo();
  // Fields are set from text. A clip's name is looked up in the sound library and yields the same
  // shared clip as Get, and the text null clears it.
  ASSERT_TRUE(info.FindField("clip")->set(s, "Coin"));
  EXPECT_EQ(s.clip, SoundLibrary::Get("Coin"));
  EXPECT_TRUE(info.FindField("volume")->set(s, "0.5"));
  EXPECT_EQ(s.volume, 0.5f);
  EXPECT_EQ(info.FindField("isPlaying")->get(s), "false");
  // Play by name works because the clip was set by name above; the source was made without one.
  EXPECT_TRUE(s.CallOperation("Play"));
  EXPECT_EQ(info.FindField("isPlaying")->get(s), "true");
  EXPECT_TRUE(s.CallOperation("PlayOneShot", std::string("Kick")));
  EXPECT_EQ(recorder->Count(AudioEventKind::PlayOneShot, "Kick"), 1u);
  EXPECT_TRUE(info.FindField("clip")->set(s, "null"));
  EXPECT_EQ(s.clip, nullptr);
}

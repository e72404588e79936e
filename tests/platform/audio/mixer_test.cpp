/*
 * Checks how playing sources become samples, mostly by giving them clips with known values and
 * comparing the mix with sums worked out by hand. The Mixing tests call the mixer directly on the
 * sources AudioSystem holds, while the CapturedOutput test runs world frames and reads what
 * reached the recorder. Output is interleaved stereo, so the left sample of frame i is at 2 * i.
 * Rendering or advancing moves a source's play position, so the order of those calls within a test
 * matters. Listener volume and pause are static and shared by all sources.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"
#include "platform/audio/mixer.h"
#include "platform/core/log.h"

using namespace engine;
using audio_test::Flat;

namespace {

class Mixing : public audio_test::AudioWorld {
 protected:
  // Mixes the next stretch of the sources AudioSystem holds and moves them on, so a second call
  // carries on where the first stopped. The fill value of -9 lies outside the mixed range of -1 to
  // 1 and can't be mistaken for sound.
  std::vector<float> Render(size_t frames) {
    std::vector<float> out(frames * 2, -9.0f);  // every sample must be written
    Mixer::Render(AudioSystem::Instance().sources(), out.data(), frames);
    return out;
  }
};

class CapturedOutput : public audio_test::AudioWorld {
 protected:
  // Passing true is what sets this fixture apart: its test runs world frames and reads the samples
  // from the recorder, with no Render call of its own.
  CapturedOutput() : AudioWorld(true) {}
};

}  // namespace

TEST_F(Mixing, EachSourceAddsItsClipTimesVolumeTimesTheListenersVolumeUnlessIgnored) {
  struct Case {
    const char* what;
    float volume;
    float listenerVolume;
    bool ignoreVolume;
    bool mute;
    bool listenerPaused;
    bool ignorePause;
    float expected;  // for a clip of constant 0.4
  };
  // The gain is the source's volume, held to at most 1, times the listener's volume: 0.5 * 0.5 *
  // 0.4 gives 0.1. With ignoreListenerVolume the listener's factor drops out, so a listener at 0
  // still leaves 0.5 * 0.4 = 0.2.
  const Case cases[] = {
      {"full", 1.0f, 1.0f, false, false, false, false, 0.4f},
      {"volume", 0.5f, 1.0f, false, false, false, false, 0.2f},
      {"listener volume", 0.5f, 0.5f, false, false, false, false, 0.1f},
      {"ignores listener volume", 0.5f, 0.0f, true, false, false, false, 0.2f},
      {"listener silent", 1.0f, 0.0f, false, false, false, false, 0.0f},
      {"muted", 1.0f, 1.0f, false, true, false, false, 0.0f},
      {"held by the listener", 1.0f, 1.0f, false, false, true, false, 0.0f},
      {"ignores the pause", 1.0f, 1.0f, false, false, true, true, 0.4f},
      {"volume above 1 is 1", 3.0f, 1.0f, false, false, false, false, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = Speaker("S", Flat("c", 1.0f, 0.4f));
    s.volume = c.volume;
    s.ignoreListenerVolume = c.ignoreVolume;
    s.mute = c.mute;
    s.ignoreListenerPause = c.ignorePause;
    AudioListener::volume = c.listenerVolume;
    AudioListener::pause = c.listenerPaused;
    s.Play();
    std::vector<float> out = Render(64);
    for (float v : out) ASSERT_NEAR(v, c.expected, 1e-6f);
    // Held sources neither sound nor move; the others move on by what was rendered.
    EXPECT_NEAR(s.time(), c.listenerPaused && !c.ignorePause ? 0.0f : 64.0f / 44100.0f, 1e-6f);
    // Without this the next row would mix this row's source too, and would start from its listener
    // settings, which are static.
    GameObject::DestroyImmediate(&s.gameObject());
    AudioListener::Reset();
  }
}

TEST_F(Mixing, SourcesSumAndTheSumIsClipped) {
  Speaker("A", Flat("a", 1.0f, 0.8f)).Play();
  AudioSource& b = Speaker("B", Flat("b", 1.0f, 0.8f));
  b.Play();
  // The one-shot sounds on top of b's own clip, with its own scale: -0.5 * 0.5 = -0.25.
  b.PlayOneShot(Flat("c", 1.0f, -0.5f), 0.5f);
  std::vector<float> out = Render(8);
  EXPECT_NEAR(out[0], 1.0f, 1e-6f);  // 0.8 + 0.8 - 0.25 = 1.35, clipped
  std::vector<int16_t> pcm(16);
  Mixer::RenderInt16(AudioSystem::Instance().sources(), pcm.data(), 8);
  EXPECT_EQ(pcm[0], 32767);
  EXPECT_EQ(pcm[1], 32767);
  // Input is held to -1..1 and then scaled by 32767, so -1.5 gives -32767 and not -32768. 0.5
  // gives 16383.5, which rounds to 16384, and NaN becomes silence.
  EXPECT_EQ(Mixer::ToInt16(-1.5f), -32767);
  EXPECT_EQ(Mixer::ToInt16(0.5f), 16384);
  EXPECT_EQ(Mixer::ToInt16(std::nanf("")), 0);
}

TEST_F(Mixing, PitchStepsThroughTheClipAndAClipEndsMidBuffer) {
  std::vector<float> ramp(10);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.05f * static_cast<float>(i);
  AudioSource& slow = Speaker("Slow", AudioClip::Create("ramp", ramp));
  slow.pitch = 0.5f;
  slow.Play();
  std::vector<float> out = Render(4);
  // Half a sample a frame, read between samples.
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2], 0.025f, 1e-6f);
  EXPECT_NEAR(out[4], 0.05f, 1e-6f);
  EXPECT_NEAR(out[6], 0.075f, 1e-6f);
  // Four frames at half pitch used up two samples, so reading goes on at index 2, which holds 0.1.
  // The last sample, index 9 with 0.45, falls in frame 7, and frame 8 is already past the end.
  slow.pitch = 1.0f;
  out = Render(12);  // 8 samples left: the rest of the buffer is silence
  EXPECT_NEAR(out[0], 0.1f, 1e-6f);
  EXPECT_NEAR(out[2 * 7], 0.45f, 1e-6f);
  EXPECT_EQ(out[2 * 8], 0.0f);
  EXPECT_FALSE(slow.isPlaying());
  EXPECT_EQ(recorder->Count(AudioEventKind::End, "Slow"), 1u);
}

TEST_F(Mixing, ALoopWrapsWithoutAGap) {
  AudioSource& s = Speaker("L", AudioClip::Create("three", {0.1f, 0.2f, 0.3f}));
  s.loop = true;
  s.Play();
  // Seven frames over three samples wrap twice: frames 3 and 6 must both be 0.1 again, with no
  // silent or doubled frame at the seam.
  std::vector<float> out = Render(7);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
    EXPECT_EQ(out[2 * i], out[2 * i + 1]);  // mono to both channels
  }
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(Mixing, BadClipDataBecomesSilenceOrIsKeptInRange) {
  // Creation cleans the data: NaN and infinity become 0, 2 and -3 are held to 1 and -1, and a
  // frequency of 0 falls back to 44100.
  auto clip = AudioClip::Create("bad", {std::nanf(""), INFINITY, 2.0f, -3.0f}, 0);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->samples(), (std::vector<float>{0.0f, 0.0f, 1.0f, -1.0f}));
  AudioSource& s = Speaker("E", AudioClip::Create("empty", {}));
  // A clip with no samples ends in the first render and leaves the buffer silent.
  s.Play();
  std::vector<float> out = Render(4);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(s.isPlaying());
}

// A deferred clip plays out its length on a headless run without being made; the first
// mix that hears it makes it, once, cleaned and at the length it said.
TEST_F(Mixing, ADeferredClipIsMadeOnlyWhenFirstHeard) {
  int makes = 0;
  auto clip = AudioClip::Deferred("later", 5, [&makes] {
    ++makes;
    return std::vector<float>{0.1f, 0.2f, INFINITY, 0.4f};  // one short: padded with silence
  });
  EXPECT_FALSE(clip->made());
  EXPECT_EQ(clip->sampleCount(), 5u);
  EXPECT_NEAR(clip->length(), 5.0f / 44100, 1e-9f);
  AudioSource& s = Speaker("D", clip);
  s.Play();
  // Advance moves sources on without an output buffer. Four of the five samples leave the source
  // playing and one more ends it, all from the declared count.
  Mixer::Advance(AudioSystem::Instance().sources(), 4);
  EXPECT_TRUE(s.isPlaying());
  Mixer::Advance(AudioSystem::Instance().sources(), 1);
  EXPECT_FALSE(s.isPlaying()) << "ended at its length";
  EXPECT_EQ(makes, 0);
  EXPECT_FALSE(clip->made());

  s.Play();
  std::vector<float> out = Render(6);
  EXPECT_EQ(makes, 1);
  EXPECT_TRUE(clip->made());
  // Infinity at index 2 is cleaned to 0, index 4 is the padding, and index 5 is silence after the
  // clip's end.
  const float expected[] = {0.1f, 0.2f, 0.0f, 0.4f, 0.0f, 0.0f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
  EXPECT_EQ(clip->samples().size(), 5u);
  EXPECT_EQ(makes, 1);
  EXPECT_EQ(LogSink::Instance().Count("\"later\": made 4 samples where 5 were said"), 1u);
}

TEST_F(CapturedOutput, TheSystemHandsOnRealTimeWorthOfMixedAudioEachFrame) {
  AudioSource& music = Speaker("Music", Flat("tune", 5.0f, 0.3f));
  AudioSource& effect = Speaker("Effect", Flat("fx", 5.0f, 0.2f));
  music.ignoreListenerVolume = true;
  music.ignoreListenerPause = true;
  music.Play();
  effect.Play();
  // Game time now covers 0.01 s in 60 frames, so audio paced by it would give 882 samples instead
  // of 88200.
  Time::timeScale = 0.01f;
  world.RunFrames(60);
  // One real second at 44.1 kHz, stereo, whatever the game's time scale.
  ASSERT_EQ(recorder->samples().size(), 2u * 44100u);
  EXPECT_NEAR(recorder->samples().back(), 0.5f, 1e-6f);

  // The pause screen: the listener silenced and paused, the music still heard.
  AudioListener::volume = 0.0f;
  AudioListener::pause = true;
  size_t before = recorder->samples().size();
  world.RunFrames(30);
  ASSERT_EQ(recorder->samples().size(), before + 2u * 22050u);
  for (size_t i = before; i < recorder->samples().size(); ++i) ASSERT_NEAR(recorder->samples()[i], 0.3f, 1e-6f);
  // The held effect stays where the first second left it, while the music moves on by the 30
  // frames' half second.
  EXPECT_NEAR(effect.time(), 1.0f, 1e-3f);
  EXPECT_NEAR(music.time(), 1.5f, 1e-3f);
}

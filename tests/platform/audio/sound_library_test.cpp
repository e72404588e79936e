/*
 * Checks the clips that SoundLibrary hands out by name: that they are audible, in range, cached,
 * and smooth where they loop. The tests read the samples themselves and watch the shared log,
 * which is cleared first wherever its contents are checked. An unknown name still yields a usable
 * clip, at the cost of one log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_library.h"
#include "platform/core/log.h"

using namespace engine;

TEST(SoundLibrary, EveryGameSoundIsAnAudibleClipWithinRangeAndMadeOnce) {
  const std::vector<std::string> names = SoundLibrary::Names();
  for (const char* needed : {"ClickSound", "Clicked", "EngineLoop", "Kick", "Hit", "WinSting", "LoseSting", "SirenLoop",
                             "Coin", "CountdownBeep", "MusicLoop", "Wind"})
    EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
  LogSink::Instance().Clear();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = SoundLibrary::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 10.0f);
    float peak = 0;
    for (float s : clip->samples()) {
      // This has to come before the peak: std::max(peak, NaN) keeps peak, so a NaN would otherwise
      // slip through unnoticed.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_EQ(SoundLibrary::Get(name), clip);  // cached
  }
  EXPECT_TRUE(LogSink::Instance().entries().empty());
}

TEST(SoundLibrary, LoopingSoundsJoinEndToStartWithoutAClick) {
  for (const char* name : {"EngineLoop", "SirenLoop", "MusicLoop", "MenuMusic", "Wind"}) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = SoundLibrary::Get(name)->samples();
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // The jump from the last sample back to the first may be no larger than the largest step
    // inside the clip. With a largest step of 0.05, a seam of 0.2 would be heard as a click and
    // fails.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  }
}

TEST(SoundLibrary, DifferentSoundsDiffer) {
  EXPECT_NE(SoundLibrary::Get("ClickSound")->samples(), SoundLibrary::Get("Clicked")->samples());
  EXPECT_NE(SoundLibrary::Get("MusicLoop")->samples(), SoundLibrary::Get("MenuMusic")->samples());
}

TEST(SoundLibrary, AnUnknownNameGivesAShortDefaultClipAndOneLogLine) {
  LogSink::Instance().Clear();
  EXPECT_FALSE(SoundLibrary::Has("NoSuchSound"));
  AudioClipPtr clip = SoundLibrary::Get("NoSuchSound");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "NoSuchSound");
  EXPECT_GT(clip->sampleCount(), 0u);
  EXPECT_LT(clip->length(), 0.5f);
  // The default clip is cached under the unknown name, so this second lookup returns the same
  // pointer and adds no second log line.
  EXPECT_EQ(SoundLibrary::Get("NoSuchSound"), clip);
  EXPECT_EQ(LogSink::Instance().Count("no sound named \"NoSuchSound\""), 1u);
}

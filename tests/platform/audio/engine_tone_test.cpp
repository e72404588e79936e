// Engine tones made from the engine's make-up: the firing rate heard follows the revs the
// source plays them at, the loop has no seam, and engines of different make-up sound apart.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_test_support.h"
#include "platform/audio/engine_tone.h"
#include "platform/audio/mixer.h"
#include "platform/vehicles/bike_engine_sound.h"

namespace engine {
namespace {

// The strongest period (in samples) of a signal between `minLag` and `maxLag`, by
// autocorrelation of its left channel.
int StrongestPeriod(const std::vector<float>& stereo, int minLag, int maxLag) {
  std::vector<float> mono;
  for (size_t i = 0; i < stereo.size(); i += 2) mono.push_back(stereo[i]);
  int best = minLag;
  double bestScore = -1e30;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double score = 0;
    for (size_t i = 0; i + static_cast<size_t>(lag) < mono.size(); ++i) score += mono[i] * mono[i + static_cast<size_t>(lag)];
    score /= static_cast<double>(mono.size() - static_cast<size_t>(lag));
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

class EngineToneTest : public audio_test::AudioWorld {
 protected:
  // The firing rate heard from a source playing the engine's load loop at `rpm`.
  double HeardFiringHz(const EngineCharacter& e, float rpm) {
    AudioSource& s = Speaker("engine", EngineToneClip(e, true));
    s.loop = true;
    s.pitch = MixEngineSound(rpm, 1, 0.5f, 0).enginePitch;
    s.Play();
    const size_t frames = Mixer::kSampleRate / 2;
    std::vector<float> out(frames * Mixer::kChannels);
    Mixer::Render({&s}, out.data(), frames);
    s.Stop();
    double expected = FiringHz(e, rpm);
    // Search around the expected period, a fifth either way, so harmonics cannot win.
    int minLag = static_cast<int>(Mixer::kSampleRate / (expected * 1.5));
    int maxLag = static_cast<int>(Mixer::kSampleRate / (expected / 1.5));
    return Mixer::kSampleRate / static_cast<double>(StrongestPeriod(out, minLag, maxLag));
  }
};

TEST_F(EngineToneTest, TheFiringRateHeardRisesWithTheRevs) {
  EngineCharacter four{"test-four", 4, {}, 430, 0.08f, 0.15f, 5};
  EngineCharacter single{"test-single", 1, {}, 240, 0.35f, 0.5f, 6};
  for (const EngineCharacter& e : {four, single}) {
    SCOPED_TRACE(e.name);
    double low = HeardFiringHz(e, 2000), high = HeardFiringHz(e, 8000);
    EXPECT_NEAR(low, FiringHz(e, 2000), FiringHz(e, 2000) * 0.06);
    EXPECT_NEAR(high, FiringHz(e, 8000), FiringHz(e, 8000) * 0.06);
    EXPECT_GT(high, low * 3.5);
  }
}

TEST_F(EngineToneTest, TheLoopHasNoSeamAndEachMakeUpSoundsItsOwn) {
  EngineCharacter twin{"test-twin", 2, {270, 450}, 150, 0.3f, 0.7f, 7};
  EngineCharacter even{"test-even-twin", 2, {}, 150, 0.3f, 0.7f, 7};
  for (bool load : {false, true}) {
    const auto& samples = EngineToneClip(twin, load)->samples();
    ASSERT_GT(samples.size(), 1000u);
    float largestStep = 0;
    for (size_t i = 1; i < samples.size(); ++i) largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
    // The wrap from the last sample to the first is no bigger a jump than the sound makes anyway.
    EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep + 1e-6f);
  }
  EXPECT_EQ(EngineToneClip(twin, true), EngineToneClip(twin, true)) << "made once and shared";
  const auto& a = EngineToneClip(twin, true)->samples();
  const auto& b = EngineToneClip(even, true)->samples();
  ASSERT_EQ(a.size(), b.size());
  double difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference += std::fabs(a[i] - b[i]);
  EXPECT_GT(difference / static_cast<double>(a.size()), 0.02) << "an uneven twin does not sound like an even one";
}

TEST(EngineSoundMixTest, ThrottleMovesTheSoundFromOverrunToLoad) {
  EngineSoundMix shut = MixEngineSound(6000, 0, 0.5f, 0), open = MixEngineSound(6000, 1, 0.5f, 0);
  EXPECT_GT(shut.overrunVolume, open.overrunVolume);
  EXPECT_EQ(shut.loadVolume, 0);
  EXPECT_GT(open.loadVolume, open.overrunVolume);
  EXPECT_FLOAT_EQ(MixEngineSound(30000, 1, 0, 0).enginePitch, 3.0f) << "within what a source plays";
  EXPECT_GT(MixEngineSound(6000, 1, 0.9f, 40).tyreVolume, MixEngineSound(6000, 1, 0.9f, 0).tyreVolume);
  EXPECT_GT(MixEngineSound(6000, 1, 1.0f, 0).windVolume, MixEngineSound(6000, 1, 0.3f, 0).windVolume);
}

TEST(VirtualGearboxTest, ShiftsUpAsTheBikeGathersSpeedAndDownAsItSlows) {
  VirtualGearbox box;
  int ups = 0;
  for (float speed = 0; speed <= 200; speed += 1) ups += box.Update(speed, 200, 1) ? 1 : 0;
  EXPECT_EQ(box.gear, 6);
  EXPECT_EQ(ups, 5);
  EXPECT_LE(box.rpm, box.maxRpm);
  for (float speed = 200; speed >= 0; speed -= 1) box.Update(speed, 200, 0);
  EXPECT_EQ(box.gear, 1);
  EXPECT_FLOAT_EQ(box.rpm, box.idleRpm);
}

}  // namespace
}  // namespace engine

// Sound output through SDL (its dummy driver: no sound card needed): the engine's mixed
// blocks reach the device queue with a short lead, and a stalled device never lets the
// queue (and so the sound's lag behind the game) grow without bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/window/sdl_audio.h"

namespace engine {
namespace {

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    out_ = SdlAudioOutput::Open(error);
    if (!out_) GTEST_SKIP() << "no SDL audio: " << error;
  }
  std::unique_ptr<SdlAudioOutput> out_;
};

TEST_F(AudioOutputTest, QueuesEachBlockAfterALeadOfSilence) {
  std::vector<float> block(Mixer::kSampleRate / 10 * Mixer::kChannels, 0.25f);  // 0.1 s
  out_->Submit(block.data(), block.size() / 2);
  double q = out_->queuedSeconds();
  EXPECT_GT(q, 0.1);
  EXPECT_LE(q, 0.1 + 0.05 + 1e-3);
}

TEST_F(AudioOutputTest, DropsBlocksWhenTheDeviceFallsFarBehind) {
  std::vector<float> block(Mixer::kSampleRate / 20 * Mixer::kChannels, 0.0f);  // 0.05 s
  for (int i = 0; i < 40; ++i) out_->Submit(block.data(), block.size() / 2);  // 2 s at once
  EXPECT_LE(out_->queuedSeconds(), 0.25 + 0.05 + 1e-3);
}

// SDL's disk driver writes what the device plays to a file: the playing source's samples,
// at its volume, reach it.
TEST(AudioOutputDiskTest, PlayingSourcesReachTheDevice) {
  // A file of this process's own: test runs side by side must not share it.
  std::string file = ::testing::TempDir() + "bikerace-audio-" + std::to_string(getpid()) + ".raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  std::string error;
  auto out = SdlAudioOutput::Open(error);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!out) GTEST_SKIP() << "no SDL disk audio: " << error;
  {
    World world;
    AudioSystem::Instance().SetBackend(std::move(out));
    world.BuildScene("fixture", [](Scene&) {
      AudioSource& s = GameObject::Create("Music").AddComponent<AudioSource>();
      s.clip = AudioClip::Create("tone", std::vector<float>(Mixer::kSampleRate, 0.5f));
      s.loop = true;
      s.volume = 0.5f;
    });
    world.RunFrames(12);  // 0.2 s of audio
    SDL_Delay(200);       // the driver's thread writes the queue out
  }                       // the device closes with the World's audio system
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  size_t loud = 0;
  for (float v : samples)
    if (std::fabs(v - 0.25f) < 1e-3f) ++loud;
  EXPECT_GT(loud, static_cast<size_t>(Mixer::kSampleRate / 10));  // 0.5 tone x 0.5 volume, both channels
  std::remove(file.c_str());
}

}  // namespace
}  // namespace engine

#pragma once
// A world on the simulated clock with a recording audio backend, and flat test clips whose
// samples are all one value, so mixed levels can be checked exactly.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace audio_test {

inline engine::AudioClipPtr Flat(const char* name, float seconds, float value = 0.25f, int frequency = 44100) {
  return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * frequency), value), frequency);
}

class AudioWorld : public ::testing::Test {
 protected:
  explicit AudioWorld(bool captureSamples = false) {
    engine::AudioListener::Reset();
    engine::LogSink::Instance().Clear();
    recorder = &engine::AudioSystem::Instance().InstallBackend(std::make_unique<engine::RecordingAudioBackend>(captureSamples));
  }
  ~AudioWorld() override {
    engine::AudioListener::Reset();
    engine::LogSink::Instance().Clear();
  }

  engine::AudioSource& Speaker(const char* name, engine::AudioClipPtr clip) {
    auto& s = engine::GameObject::Create(name).AddComponent<engine::AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  void Run(double seconds) { world.RunFor(seconds); }

  engine::World world;
  engine::RecordingAudioBackend* recorder = nullptr;
};

}  // namespace audio_test

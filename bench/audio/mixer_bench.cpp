// How long one frame of audio takes to mix, and what advancing costs headless.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace {

void AddSources(int n) {
  const char* names[] = {"EngineLoop", "MusicLoop", "Wind", "SirenLoop"};
  for (int i = 0; i < n; ++i) {
    auto& s = engine::GameObject::Create("s").AddComponent<engine::AudioSource>();
    s.clip = engine::SoundLibrary::Get(names[i % 4]);
    s.loop = true;
    s.pitch = 0.8f + 0.1f * static_cast<float>(i % 7);
    s.Play();
  }
}

void BM_MixOneFrame(benchmark::State& state) {
  engine::World world;
  AddSources(static_cast<int>(state.range(0)));
  std::vector<float> out(735 * 2);
  for (auto _ : state) {
    engine::Mixer::Render(engine::AudioSystem::Instance().sources(), out.data(), 735);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 735);
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(8)->Arg(32)->Arg(128);

void BM_AdvanceOneFrameHeadless(benchmark::State& state) {
  engine::World world;
  AddSources(static_cast<int>(state.range(0)));
  for (auto _ : state) engine::Mixer::Advance(engine::AudioSystem::Instance().sources(), 735);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceOneFrameHeadless)->Arg(32)->Arg(512);

void BM_LibraryLookup(benchmark::State& state) {
  // After the first call the clip comes from the cache: this is what a Get costs in play.
  for (auto _ : state) benchmark::DoNotOptimize(engine::SoundLibrary::Get("MusicLoop"));
}
BENCHMARK(BM_LibraryLookup);

}  // namespace

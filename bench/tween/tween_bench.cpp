// The cost of the tween pass with many objects tweening at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_service.h"

namespace {

void BM_TweenPass(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  // The objects and their tweens are made before the timed loop, so starting them costs the
  // figures nothing. Both tweens of an object loop, which keeps the load the same from frame to
  // frame.
  for (int i = 0; i < n; ++i) {
    engine::GameObject& o = engine::GameObject::Create("o");
    engine::Tween::RotateTo(o, engine::Tween::Hash("z", 1080.0f, "speed", 9.0f, "looptype", "loop"));
    engine::Tween::ScaleTo(o, engine::Tween::Hash("x", 2.0f, "time", 1.0f, "looptype", "pingPong"));
  }
  for (auto _ : state) world.Frame();
  // Two tweens ride on each object, so Arg(100) counts 200 items a frame.
  state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_TweenPass)->Arg(10)->Arg(100)->Arg(1000);

void BM_StartAndReplace(benchmark::State& state) {
  engine::World world;
  engine::GameObject& o = engine::GameObject::Create("o");
  float x = 0;
  for (auto _ : state) {
    // A new target each time keeps a start from repeating the one before.
    x += 1.0f;
    engine::Tween::MoveTo(o, engine::Tween::Hash("x", x, "time", 2.0f, "easetype", "linear", "islocal", true));
    world.Frame();
  }
}
BENCHMARK(BM_StartAndReplace);

}  // namespace

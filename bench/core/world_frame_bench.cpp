// One frame of a race-sized scene, and name lookups as the scene grows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace {

using namespace engine;

// Stands for a typical per-frame behaviour: reads time, moves its object a little.
class Spinner : public Component {
  ENGINE_COMPONENT(Spinner)

 public:
  void Update() override { transform().Rotate({0, 30.0f * Time::deltaTime, 0}); }
};

const ClassInfo& Spinner::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<Spinner>("Spinner");
  return info;
}

// Holds a timed call far in the future, as menus and race timers do (or, with a repeat
// rate, one that comes due every frame, like a lap clock).
class Timer : public Component {
  ENGINE_COMPONENT(Timer)

 public:
  static inline float repeatRate = 0;
  void Start() override {
    if (repeatRate > 0) InvokeRepeating("Ring", repeatRate, repeatRate);
    else Invoke("Ring", 1.0e6f);
  }
  void Ring() { ++rings; }
  int rings = 0;
};

const ClassInfo& Timer::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<Timer>("Timer").Op("Ring", &Timer::Ring);
  return info;
}

std::string NameOf(int i) { return "object_" + std::to_string(i); }

// `count` objects in small hierarchies of four; the first 500 spin, the next 200 wait on a timer.
void BuildScene(World& world, int count, int spinners, int timers) {
  world.BuildScene("bench", [&](Scene&) {
    Transform* parent = nullptr;
    for (int i = 0; i < count; ++i) {
      GameObject& o = GameObject::Create(NameOf(i), i % 4 == 0 ? nullptr : parent);
      if (i % 4 == 0) parent = &o.transform();
      if (i < spinners) {
        o.AddComponent<Spinner>();
      } else if (i < spinners + timers) {
        o.AddComponent<Timer>();
      }
    }
  });
  world.Frame();  // Starts run and the timers are set
}

void BM_WorldFrame(benchmark::State& state) {
  World world;
  BuildScene(world, 2000, 500, 200);
  for (auto _ : state) world.Frame();
  state.counters["timed_calls"] = static_cast<double>(world.timedCallCount());
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameTimersDueEveryFrame(benchmark::State& state) {
  Timer::repeatRate = 1.0f / 60;
  World world;
  BuildScene(world, 2000, 500, 200);
  for (auto _ : state) world.Frame();
  Timer::repeatRate = 0;
}
BENCHMARK(BM_WorldFrameTimersDueEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_FindByName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  BuildScene(world, count, 0, 0);
  std::vector<std::string> names;
  for (int i = 0; i < 256; ++i) names.push_back(NameOf((i * 7919) % count));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GameObject::Find(names[next]));
    next = (next + 1) & 255;
  }
}
BENCHMARK(BM_FindByName)->Arg(500)->Arg(2000)->Arg(8000);

void BM_FindMissing(benchmark::State& state) {
  World world;
  BuildScene(world, static_cast<int>(state.range(0)), 0, 0);
  const std::string missing = "no_such_object";
  for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find(missing));
}
BENCHMARK(BM_FindMissing)->Arg(500)->Arg(8000);

}  // namespace

// The interface work done on every pointer event and every drawn frame (layout, hit tests,
// the draw list), and the animation pass, on scenes the size of the race HUD and a grid of
// riders.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"

using namespace engine;

namespace {

// A HUD of `panels` panels, each with a button, a label and a filled image.
void BuildHud(int panels) {
  Transform& c = ui::CreateCanvas("Hud").transform();
  for (int i = 0; i < panels; ++i) {
    float x = static_cast<float>((i % 8) * 150 - 525), y = static_cast<float>((i / 8) * 90 - 300);
    RectTransform& p = ui::CreatePanel("Panel", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {140, 80});
    ui::CreateButton("Button", p.transform(), "GO", {0, 10}, {120, 40});
    Image& bar = ui::CreateImage("Bar", p.transform(), {0, -25}, {120, 10});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Radial360;
    bar.SetFillAmount(0.6f);
  }
}

void BM_RaycastTopmost(benchmark::State& state) {
  World w;
  BuildHud(static_cast<int>(state.range(0)));
  EventSystem& es = EventSystem::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(es.RaycastTopmost({640, 360}));
}
BENCHMARK(BM_RaycastTopmost)->Arg(16)->Arg(64);

void BM_CollectDrawList(benchmark::State& state) {
  World w;
  BuildHud(static_cast<int>(state.range(0)));
  EventSystem& es = EventSystem::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(es.CollectDrawList());
}
BENCHMARK(BM_CollectDrawList)->Arg(16)->Arg(64);

void BM_AnimationPass(benchmark::State& state) {
  World w;
  auto c = std::make_shared<AnimatorController>("Rider");
  c->AddTrigger("Kick");
  c->AddState("Ride", 1.0f, true).AddEvent(0.5f, "Nothing");
  c->AddState("Kick", 0.6f, false);
  c->AddTransition("Ride", "Kick").If("Kick");
  c->AddTransition("Kick", "Ride").ExitTime(1.0f);
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = GameObject::Create("Rider");
    o.AddComponent<Animator>().SetController(c);
  }
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_AnimationPass)->Arg(4)->Arg(64);

}  // namespace

// The race drawn as a player sees it, offscreen at 1280x720 on whatever GL the machine has
// (Mesa's llvmpipe on a machine without a GPU): the autopilot rides level 5 on the forest
// track (the most dressing of the seven) at a quality level, and each frame's drawing is
// timed to the end of the GPU's work (glFinish). Reports the median and 99th-percentile frame,
// the median CPU time a frame took over all threads (cpu_ms: the work, steadier than the wall
// time on a shared machine), the median of each pass (on every fourth frame, which finishes
// the GL after each pass to time it apart and so is left out of the frame figures: shadow map, the
// cameras' views, antialiasing or scaling copy, interface) in wall and CPU time (*_cpu), the
// draw calls of the 3D view with their triangles (and the shadow map's) and of the interface,
// the calling thread's own CPU time (where llvmpipe does the vertex and triangle work), and how
// long the race scene took to load.
//   build/release/bench/render/render_bench
// BIKERACE_BENCH_SHOTS=DIR also writes the middle timed frame of each level there
// (level-N.png), to compare the pictures of two builds.
// llvmpipe draws on LP_NUM_THREADS threads (default: one per core); the figures in the README
// state the count they were taken with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay_session.h"
#include "app/runtime.h"
#include "platform/core/log.h"
#include "platform/render/render_settings.h"
#include "platform/window/frame_renderer.h"
#include "platform/window/offscreen_context.h"
#include "platform/window/png_writer.h"
#include "platform/window/render_target.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLevel = 5;
constexpr int kWarmFrames = 60;      // shaders, meshes and textures reach the GPU
// Every this many frames the passes are timed apart. Finishing the GL between passes stops the
// software GPU from drawing one pass while the next is being set up, so those frames are
// slower than the game's and are kept out of the frame times.
constexpr int kPassTimingEvery = 4;
// Ten seconds of racing at 60 frames a second; BIKERACE_BENCH_FRAMES sets another count.
int TimedFrames() {
  const char* n = std::getenv("BIKERACE_BENCH_FRAMES");
  int frames = n ? std::atoi(n) : 0;
  return frames > 0 ? frames : 600;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::clamp(p * static_cast<double>(v.size() - 1), 0.0, static_cast<double>(v.size() - 1)));
  return v[i];
}

// CPU time of the whole process (the GL's drawing threads included): the frame's work, which
// a busy machine's neighbours stretch far less than its wall time.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU time of the calling thread alone: llvmpipe shades every vertex and sets up every
// triangle there before its drawing threads start, so this follows the geometry's cost.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_RaceFrames(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  setenv("BIKERACE_ASSETS", BIKERACE_BENCH_ASSETS, 0);
  engine::LogSink::Instance().SetEcho(false);
  std::string error;
  auto context = engine::OffscreenContext::Create(error);
  if (!context) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  std::vector<double> frames, cpu, mainCpu, shadowPass, view, post, ui, shadowCpu, viewCpu, postCpu, uiCpu,
      viewThread;
  double loadMs = 0, draws = 0, culled = 0, triangles = 0, shadowTriangles = 0, standIns = 0, shadowed = 0,
         split = 0, uiDraws = 0, coarse = 0, counted = 0;
  for (auto _ : state) {
    auto dir = std::filesystem::temp_directory_path() / "bikerace-render-bench";
    std::filesystem::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.echoLog = false;
    auto runtime = app::Runtime::Open(options, error);
    if (!runtime) {
      state.SkipWithError(("runtime: " + error).c_str());
      return;
    }
    engine::ScreenSize::Set(kWidth, kHeight);
    engine::FrameRenderer renderer;
    engine::RenderTarget target;
    if (!renderer.Init(error) || !target.Ensure(kWidth, kHeight, 0)) {
      state.SkipWithError(("drawer: " + error).c_str());
      return;
    }
    app::AutoplaySettings settings;
    settings.level = kLevel;
    app::AutoplaySession session(runtime->world(), settings);
    if (!session.ReachMainMenu(error)) {
      state.SkipWithError(("race: " + error).c_str());
      return;
    }
    // As a player's setting: the race is built for the level (its models' copies).
    engine::QualitySettings::SetQualityLevel(quality);
    if (!session.LoadRace(error)) {
      state.SkipWithError(("race: " + error).c_str());
      return;
    }
    auto loadStart = std::chrono::steady_clock::now();
    while (session.phase() == app::RacePhase::Loading) session.Frame();
    loadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    // The first run's own choice turns shadows off; the level under test is applied whole.
    engine::QualitySettings::SetQualityLevel(quality);
    const int timed = TimedFrames();
    for (int i = 0; i < kWarmFrames + timed; ++i) {
      session.Frame();
      const bool timingPasses = i % kPassTimingEvery == 0;
      renderer.SetPassTiming(timingPasses);
      auto start = std::chrono::steady_clock::now();
      double cpuStart = ProcessCpuMs();
      double mainStart = ThreadCpuMs();
      renderer.Render(target.framebuffer(), kWidth, kHeight);
      glFinish();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      double cpuMs = ProcessCpuMs() - cpuStart, mainMs = ThreadCpuMs() - mainStart;
      if (i < kWarmFrames) continue;
      if (const char* shots = std::getenv("BIKERACE_BENCH_SHOTS"); shots && i == kWarmFrames + timed / 2) {
        std::string path = (std::filesystem::path(shots) / ("level-" + std::to_string(quality) + ".png")).string();
        if (std::string why; !engine::WritePng(path, target.Read(), why)) std::fprintf(stderr, "%s\n", why.c_str());
      }
      const engine::FrameStats& stats = renderer.stats();
      if (!timingPasses) {
        frames.push_back(ms);
        cpu.push_back(cpuMs);
        mainCpu.push_back(mainMs);
      }
      draws += stats.scene.meshes;
      culled += stats.scene.culled;
      shadowed += stats.scene.shadowedMeshes;
      split += stats.scene.splitMeshes;
      uiDraws += stats.uiDrawCalls;
      triangles += stats.scene.triangles;
      shadowTriangles += stats.scene.shadowTriangles;
      standIns += stats.scene.lowerDetail;
      coarse += stats.scene.coarseClusters;
      ++counted;
      if (!timingPasses) continue;
      shadowPass.push_back(stats.scene.shadowMs);
      view.push_back(stats.scene.viewMs);
      post.push_back(stats.postMs);
      ui.push_back(stats.uiMs);
      shadowCpu.push_back(stats.scene.shadowCpuMs);
      viewCpu.push_back(stats.scene.viewCpuMs);
      viewThread.push_back(stats.scene.viewThreadMs);
      postCpu.push_back(stats.postCpuMs);
      uiCpu.push_back(stats.uiCpuMs);
    }
    runtime.reset();
    engine::LogSink::Instance().Clear();
  }
  double runs = static_cast<double>(state.iterations());
  double n = std::max(1.0, counted);
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["cpu_ms"] = Percentile(cpu, 0.5);
  state.counters["main_cpu_ms"] = Percentile(mainCpu, 0.5);
  // Where the frame goes, pass by pass (medians; they need not add up to the frame's).
  state.counters["shadow_ms"] = Percentile(shadowPass, 0.5);
  state.counters["view_ms"] = Percentile(view, 0.5);
  state.counters["post_ms"] = Percentile(post, 0.5);
  state.counters["ui_ms"] = Percentile(ui, 0.5);
  // The same passes' CPU time over all threads: steadier on a shared machine.
  state.counters["shadow_cpu"] = Percentile(shadowCpu, 0.5);
  state.counters["view_cpu"] = Percentile(viewCpu, 0.5);
  state.counters["post_cpu"] = Percentile(postCpu, 0.5);
  state.counters["ui_cpu"] = Percentile(uiCpu, 0.5);
  // The calling thread's part of the views: llvmpipe's vertex and triangle work and ours.
  state.counters["view_main_cpu"] = Percentile(viewThread, 0.5);
  state.counters["draw_calls"] = draws / n;
  state.counters["culled"] = culled / n;
  state.counters["shadowed"] = shadowed / n;  // meshes reaching into the shadowed area
  state.counters["split"] = split / n;        // of those, drawn in two parts (see scene_drawer.h)
  state.counters["ui_draws"] = uiDraws / n;
  state.counters["triangles"] = triangles / n;
  state.counters["shadow_triangles"] = shadowTriangles / n;
  state.counters["lower_detail"] = standIns / n;  // draws of a coarser stand-in
  state.counters["coarse_clusters"] = coarse / n;  // clusters drawn by their coarse stretch
  state.counters["load_ms"] = loadMs / runs;
  state.SetLabel(engine::QualitySettings::names()[static_cast<size_t>(quality)]);
}

}  // namespace

// Every quality level, lowest first; one race each (a race draws 660 frames).
BENCHMARK(BM_RaceFrames)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

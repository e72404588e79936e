// Whole races ridden by the autopilot, as `bikerace run --headless --autoplay --level N` runs
// them: a fresh data dir, the start-up scene handing over to the menu, the race scene, and
// the autopilot riding until the result panel shows. Reports how many game seconds of racing
// run per wall second and per second of the thread's CPU time, the ridden frames' wall time
// percentiles, how long the race scene takes to build, and the process's peak memory, over
// one race and over fifty in a row.
//   taskset -c 0 build/release/bench/race/race_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay_report.h"
#include "app/autoplay_session.h"
#include "app/runtime.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "race/play.h"

namespace {

// Resident memory in MB from /proc/self/status: "VmHWM" (the peak, which clear_refs can
// reset per benchmark) or "VmRSS" (now).
double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}
double PeakResidentMb() { return StatusMb("VmHWM:"); }

// So each level's figure is its own, not the high-water mark of a level run before it.
void ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  if (clear) clear << "5";
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::filesystem::path FreshDataDir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() / ("bikerace-race-bench-" + tag);
  std::filesystem::remove_all(dir);
  return dir;
}

std::unique_ptr<app::Runtime> OpenRuntime(const std::filesystem::path& dir, benchmark::State& state) {
  setenv("BIKERACE_ASSETS", BIKERACE_BENCH_ASSETS, 0);
  engine::LogSink::Instance().SetEcho(false);
  app::RuntimeOptions options;
  options.dataDir = dir.string();
  options.echoLog = false;
  std::string error;
  auto runtime = app::Runtime::Open(options, error);
  if (!runtime) state.SkipWithError(("runtime: " + error).c_str());
  return runtime;
}

// Where every bike stands once the race's result shows, bit for bit, with the frame count: a
// change that should leave the game's results alone must leave this alone too (the bikes'
// paths are chaotic, so any difference on the way shows at the end).
uint64_t RaceFingerprint() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const int64_t frames = engine::Time::frameCount;
  mix(&frames, sizeof frames);
  if (const game::play* p = game::play::playScript) {
    std::vector<engine::GameObject*> bikes = p->aiBikes;
    bikes.push_back(p->myBike);
    for (const engine::GameObject* bike : bikes) {
      if (!bike) continue;
      const engine::Vector3 at = bike->transform().position();
      const engine::Quaternion facing = bike->transform().rotation();
      mix(&at, sizeof at);
      mix(&facing, sizeof facing);
    }
  }
  return h;
}

double Percentile(std::vector<float>& v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void BM_AutoplayRace(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  ResetPeakResident();
  double raceSim = 0, raceWall = 0, runWall = 0, runCpu = 0;
  int laps = 0;
  std::string result;
  uint64_t fingerprint = 0;
  std::vector<float> frames;
  for (auto _ : state) {
    const auto dir = FreshDataDir(std::to_string(level));
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    auto runtime = OpenRuntime(dir, state);
    if (!runtime) return;
    app::AutoplaySettings settings;
    settings.level = level;
    settings.raceFrameSeconds = &frames;
    app::AutoplaySession session(runtime->world(), settings);
    app::RaceReport report;
    std::string error;
    if (!session.ReachMainMenu(error) || !session.LoadRace(error) || !session.RunRace(report, error)) {
      state.SkipWithError(("race: " + error).c_str());
      return;
    }
    fingerprint = RaceFingerprint();
    runtime.reset();
    runWall += Seconds(start);
    runCpu += ThreadCpuSeconds() - cpuStart;
    raceSim += report.simSeconds;
    raceWall += report.wallSeconds;
    laps = report.laps;
    result = report.result;
    engine::LogSink::Instance().Clear();
    std::filesystem::remove_all(dir);
  }
  state.counters["laps"] = laps;
  state.counters["race_sim_s"] = raceSim / static_cast<double>(state.iterations());
  // Game seconds of racing per wall second: of the race alone, and of the whole run
  // (start-up, menu and scene building included); and per second of this thread's CPU time
  // over the whole run, which a busy machine's neighbours do not take away.
  state.counters["sim_per_wall"] = raceWall > 0 ? raceSim / raceWall : 0;
  state.counters["sim_per_wall_run"] = runWall > 0 ? raceSim / runWall : 0;
  state.counters["sim_per_cpu_run"] = runCpu > 0 ? raceSim / runCpu : 0;
  // Wall time of one ridden frame (1/60 s of game time, about three physics steps).
  state.counters["frame_p50_ms"] = Percentile(frames, 0.50) * 1e3;
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99) * 1e3;
  state.counters["frame_max_ms"] = Percentile(frames, 1.0) * 1e3;
  state.counters["peak_MB"] = PeakResidentMb();
  char print[32];
  std::snprintf(print, sizeof print, "%016llx", static_cast<unsigned long long>(fingerprint));
  state.SetLabel("result " + result + ", end state " + print);
}


// Frames until the scene is active and has run its first frame (its objects built, every
// component awake and started): the wall time from asking for it, and the CPU time.
struct LoadTime {
  double wall = 0, cpu = 0;
};
LoadTime Load(engine::World& world, const char* scene) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpuSeconds();
  world.LoadScene(scene);
  for (int guard = 0; guard < 600; ++guard) {
    world.Frame();
    if (!world.sceneLoadPending() && world.activeScene().name() == scene) break;
  }
  return {Seconds(start), ThreadCpuSeconds() - cpu};
}

// The race scene built again and again in one process, as a replay or the next level does
// (each time from the main menu, whose own build is timed alongside for comparison). The
// first build pays for what the process keeps: the track files, the road and terrain meshes
// and their collision trees.
void BM_RaceSceneBuild(benchmark::State& state) {
  const auto dir = FreshDataDir("scene");
  auto runtime = OpenRuntime(dir, state);
  if (!runtime) return;
  engine::World& world = runtime->world();
  app::AutoplaySession session(world, {});
  std::string error;
  if (!session.ReachMainMenu(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  LoadTime first{-1, -1}, race, menu;
  double slowest = 0;
  int builds = 0;
  for (auto _ : state) {
    const LoadTime r = Load(world, "4_Gamplay");
    if (first.wall < 0) {
      first = r;
    } else {
      race.wall += r.wall;
      race.cpu += r.cpu;
      slowest = std::max(slowest, r.wall);
      ++builds;
    }
    const LoadTime m = Load(world, "0_MainMenu");
    menu.wall += m.wall;
    menu.cpu += m.cpu;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_race_ms"] = first.wall * 1e3;
  state.counters["first_race_cpu_ms"] = first.cpu * 1e3;
  state.counters["race_ms"] = builds ? race.wall / builds * 1e3 : 0;
  state.counters["race_cpu_ms"] = builds ? race.cpu / builds * 1e3 : 0;
  state.counters["race_max_ms"] = slowest * 1e3;
  state.counters["menu_ms"] = menu.wall / n * 1e3;
  state.counters["menu_cpu_ms"] = menu.cpu / n * 1e3;
  runtime.reset();
  std::filesystem::remove_all(dir);
}
// First, so its first build is the process's first (benchmarks run in this order).
BENCHMARK(BM_RaceSceneBuild)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();
// Level 0: one lap of the first course; level 14: the three-lap race.
BENCHMARK(BM_AutoplayRace)->Arg(0)->Arg(14)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// Fifty races in a row in one process, each going on from its result panel as `--races 50`
// does (the next level after a win, a replay after a loss): the peak memory after the first
// race and after the last, and the memory still resident at the end.
void BM_FiftyRaces(benchmark::State& state) {
  for (auto _ : state) {
    ResetPeakResident();
    const auto dir = FreshDataDir("fifty");
    auto runtime = OpenRuntime(dir, state);
    if (!runtime) return;
    app::AutoplaySession session(runtime->world(), {});
    std::string error;
    if (!session.ReachMainMenu(error) || !session.LoadRace(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    double afterFirst = 0, afterTenth = 0, longestStall = 0;
    int undecided = 0, stalled = 0;
    for (int n = 1; n <= 50; ++n) {
      app::RaceReport report;
      if (!session.RunRace(report, error)) {
        state.SkipWithError(("race: " + error).c_str());
        return;
      }
      // A later race must ride as a fresh one does: no crawl the autopilot would not have had.
      longestStall = std::max(longestStall, session.longestStall());
      if (session.longestStall() > app::AutoplaySession::kStallWarning) ++stalled;
      engine::LogSink::Instance().Clear();
      if (n == 1) afterFirst = PeakResidentMb();
      if (n == 10) afterTenth = PeakResidentMb();
      if (n == 50) break;
      // An undecided race has no panel to go on from: the race scene is asked for again.
      const bool on = report.result == "none" ? (++undecided, session.LoadRace(error)) : session.Continue(error);
      if (!on) {
        state.SkipWithError(("race " + std::to_string(n) + " could not go on: " + error).c_str());
        return;
      }
    }
    state.counters["peak_MB_1"] = afterFirst;
    state.counters["peak_MB_10"] = afterTenth;
    state.counters["peak_MB_50"] = PeakResidentMb();
    state.counters["rss_MB_50"] = StatusMb("VmRSS:");
    state.counters["undecided"] = undecided;
    state.counters["stalled"] = stalled;
    state.counters["longest_stall_s"] = longestStall;
    runtime.reset();
    std::filesystem::remove_all(dir);
  }
}
BENCHMARK(BM_FiftyRaces)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

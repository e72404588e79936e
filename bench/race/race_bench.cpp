// A whole race per iteration, as `bikerace run --headless --autoplay --level N` runs it: a
// fresh data dir, the start-up scene handing over to the menu, the race scene, and the
// autopilot riding until the result panel shows. Reports how many game seconds of racing
// run per wall second, and the process's peak memory.
//   taskset -c 0 build/release/bench/race/race_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/autoplay_report.h"
#include "app/autoplay_session.h"
#include "app/runtime.h"
#include "platform/core/log.h"

namespace {

// Peak resident memory in MB: VmHWM, which clear_refs can reset per benchmark, else ru_maxrss.
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// So each level's figure is its own, not the high-water mark of a level run before it.
void ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  if (clear) clear << "5";
}

std::filesystem::path FreshDataDir(int level) {
  auto dir = std::filesystem::temp_directory_path() / ("bikerace-race-bench-" + std::to_string(level));
  std::filesystem::remove_all(dir);
  return dir;
}

void BM_AutoplayRace(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  setenv("BIKERACE_ASSETS", BIKERACE_BENCH_ASSETS, 0);
  engine::LogSink::Instance().SetEcho(false);
  ResetPeakResident();
  double raceSim = 0, raceWall = 0, runWall = 0;
  int laps = 0;
  std::string result;
  for (auto _ : state) {
    const auto dir = FreshDataDir(level);
    const auto start = std::chrono::steady_clock::now();
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.echoLog = false;
    std::string error;
    auto runtime = app::Runtime::Open(options, error);
    if (!runtime) {
      state.SkipWithError(("runtime: " + error).c_str());
      return;
    }
    app::AutoplaySettings settings;
    settings.level = level;
    app::AutoplaySession session(runtime->world(), settings);
    app::RaceReport report;
    if (!session.ReachMainMenu(error) || !session.LoadRace(error) || !session.RunRace(report, error)) {
      state.SkipWithError(("race: " + error).c_str());
      return;
    }
    runtime.reset();
    runWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
  // (start-up, menu and scene building included).
  state.counters["sim_per_wall"] = raceWall > 0 ? raceSim / raceWall : 0;
  state.counters["sim_per_wall_run"] = runWall > 0 ? raceSim / runWall : 0;
  state.counters["peak_MB"] = PeakResidentMb();
  state.SetLabel("result " + result);
}

// Level 0: one lap of the first course; level 14: the three-lap race.
BENCHMARK(BM_AutoplayRace)->Arg(0)->Arg(14)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

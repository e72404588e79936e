// What a downloaded image costs the frame loop: the longest single poll of the web service
// from asking for a 2048x2048 PNG (the largest the limits allow) until its pixels are handed
// over, and how long the hand-over takes. Arg 0 decodes on the worker as a window does, the
// frames going on about 60 a second; arg 1 is the headless hand-over, whose next frame waits
// for the decode (there no one watches the frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/world.h"
#include "platform/net/test_images.h"
#include "platform/net/web_request.h"
#include "platform/net/web_request_service.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_TextureHandOver(benchmark::State& state) {
  const bool headless = state.range(0) != 0;
  char pattern[] = "/tmp/bikerace-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const testing_support::Bytes png = testing_support::EncodePng(2048, 2048, testing_support::PngLayout::Rgba8);
  std::ofstream(fs::path(pattern) / "big.png", std::ios::binary) << testing_support::AsText(png);

  engine::World world;
  auto& web = engine::WebRequestService::Instance();
  web.settings().bundledRoot = pattern;
  web.settings().waitForDecodes = headless;
  double longestPoll = 0;
  for (auto _ : state) {
    engine::WebRequest request = engine::WebRequest::GetBundledTexture("big.png");
    request.Send();
    while (!request.isDone()) {
      const auto start = Clock::now();
      web.Poll();
      longestPoll = std::max(longestPoll, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!request.isDone() && !headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    if (request.texture().width != 2048) state.SkipWithError(request.error().c_str());
  }
  state.counters["longest_poll_ms"] = longestPoll;
  state.counters["png_KiB"] = static_cast<double>(png.size()) / 1024;
  fs::remove_all(pattern);
}
BENCHMARK(BM_TextureHandOver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

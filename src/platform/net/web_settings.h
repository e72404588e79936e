#pragma once
// Limits every web request of the game runs under. The defaults are what the game ships with;
// tests and the program may tighten them (a test's timeout of a fraction of a second).
#include <cstddef>
#include <string>

#include "platform/net/image_decoder.h"

namespace engine {

inline constexpr long kMaxRedirects = 3;

struct WebSettings {
  double connectTimeoutSeconds = 10;
  double timeoutSeconds = 30;            // the whole transfer, unless the request sets its own
  long lowSpeedBytesPerSecond = 64;      // slower than this ...
  long lowSpeedSeconds = 15;             // ... for this long ends the transfer
  size_t textByteCap = 256 * 1024;
  size_t imageByteCap = 512 * 1024;
  ImageLimits imageLimits;
  // Images decode off the main loop and are handed over on it. True: at the first frame after
  // the download ended, waiting for the decode if need be, so headless runs and tests stay
  // reproducible. False (a window): at the first frame that finds the decode done, so no
  // frame ever waits for one.
  bool waitForDecodes = true;
  std::string userAgent = "bikerace/1.0";
  // On a simulated clock (headless runs, scripts, tests) frames take no real time, so a
  // download would land at whatever game time the machine's speed gives. While a transfer
  // runs, each such frame waits up to this long for it, keeping the network near real pace.
  // A window's frames never wait.
  int simulatedFrameWaitMilliseconds = 2;
  // The game's own bundled data, read by WebRequest::GetBundled*; empty: the asset folder.
  std::string bundledRoot;
};

}  // namespace engine

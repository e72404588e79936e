// bikerace run --headless: a scene of the build list on the simulated clock.
#include <algorithm>
#include <cstdio>

#include "app/autoplay_command.h"
#include "app/commands.h"
#include "app/options.h"
#include "app/promo_option.h"
#include "app/runtime.h"
#include "platform/sdk/ad_sandbox.h"

namespace app {

namespace {
const std::vector<OptionSpec> kRunOptions = {
    {"headless", false, "", "run without a window on the simulated clock (required)"},
    {"autoplay", false, "", "an autopilot rides races ('run --autoplay --help' for its options)"},
    {"scene", true, "NAME", "the scene to load, by name or build index (default: the first)"},
    {"seconds", true, "T", "simulated seconds to run (default 10)"},
    {"seed", true, "S", "seed of the random source (default 1)"},
    {"offline", false, "", "the game sees no network"},
    {"ads", true, "PROFILE", "how the simulated ad networks behave (see below)"},
    {"data-dir", true, "DIR", "where the settings are kept"},
    PromoFeedOption(),
    {"help", false, "", "this text"},
};
const char* kSynopsis = "--headless [--scene NAME] [--seconds T] [--seed S] [--offline] [--ads PROFILE] [--data-dir DIR] [--promo-feed URL]";

int Usage(const std::string& error) {
  std::fprintf(stderr, "bikerace run: %s\n%s", error.c_str(), UsageText("run", kSynopsis, kRunOptions).c_str());
  return 2;
}
}  // namespace

// Exit status is 0 after a run or the help text, 2 for bad usage or a scene that cannot be queued,
// and 1 when the runtime cannot open for another reason than the ad profile.
int RunCommand(const Args& args) {
  // Tested on the raw arguments before any parsing, wherever the flag stands, so that the autoplay
  // command reads its own options and 'run --autoplay --help' shows its help instead of this
  // one's.
  if (std::find(args.begin(), args.end(), "--autoplay") != args.end()) return RunAutoplay(args);
  ParsedOptions o;
  if (auto err = ParseOptions(args, kRunOptions, false, o)) return Usage(*err);
  if (o.Has("help")) {
    std::printf("%s\n%s", UsageText("run", kSynopsis, kRunOptions).c_str(), engine::AdSandbox::ProfileHelp().c_str());
    return 0;
  }
  if (!o.Has("headless")) return Usage("only headless runs are supported by 'run'; use 'play' for a window");
  double seconds = 10;
  long seed = 1;
  if (auto err = ReadSeconds(o, "seconds", seconds)) return Usage(*err);
  // The upper bound is the largest uint32_t, so the cast into the runtime options keeps every
  // accepted seed as given.
  if (auto err = ReadInt(o, "seed", 0, 4294967295L, seed)) return Usage(*err);
  if (auto err = ApplyPromoFeedOption(o)) return Usage(*err);

  RuntimeOptions ro;
  ro.seed = static_cast<uint32_t>(seed);
  ro.offline = o.Has("offline");
  ro.adsProfile = o.Get("ads", "default");
  // Left unset, the data dir falls back to the platform's own; an empty text is passed on and
  // refused by Runtime::Open.
  if (o.Has("data-dir")) ro.dataDir = o.Get("data-dir");
  std::string error;
  // The runtime owns the world used below, and its destructor saves pending settings when this
  // function returns.
  auto rt = Runtime::Open(ro, error);
  if (!rt) {
    std::fprintf(stderr, "bikerace run: %s\n", error.c_str());
    // A bad profile name counts as bad usage. It is told from other failures only by the word
    // "profile" in the message, so the wording of that message matters here.
    return o.Has("ads") && error.find("profile") != std::string::npos ? 2 : 1;
  }
  engine::World& w = rt->world();
  std::string scene = o.Get("scene", w.buildList().empty() ? "" : w.buildList().front().name);
  bool queued = false;
  // The name is tried first, so a scene whose name is all digits wins over the build index of that
  // number. Otherwise only pure digits count as an index: "3" loads scene 3, while "-1" and "3b"
  // queue nothing and end in the list of scenes.
  if (w.BuildIndexOf(scene) >= 0) queued = w.LoadScene(scene);
  else if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos) queued = w.LoadScene(std::stoi(scene));
  if (!queued) {
    std::fprintf(stderr, "bikerace run: no scene '%s' in the build list; scenes:", scene.c_str());
    for (const auto& e : w.buildList()) std::fprintf(stderr, " \"%s\"", e.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  w.RunFor(seconds);
  std::printf("ran %.3f s; active scene \"%s\" (build index %d)\n", engine::Time::realtimeSinceStartup,
              w.activeScene().name().c_str(), w.activeScene().buildIndex());
  return 0;
}

}  // namespace app

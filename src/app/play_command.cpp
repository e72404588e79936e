// bikerace play: the game in a window on the wall clock, from the start-up scene.
#include <cstdio>

#include "app/commands.h"
#include "app/options.h"
#include "app/promo_option.h"
#include "app/runtime.h"
#include "app/window_app.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/window/game_window.h"
#include "platform/window/window_runner.h"

namespace app {

namespace {
// Drives both the parsing and the usage text. A row only makes the option acceptable; PlayCommand
// still has to read it by the same name.
const std::vector<OptionSpec> kPlayOptions = {
    {"scene", true, "NAME", "the scene to start in, by name or build index (default: the start-up scene)"},
    {"size", true, "WxH", "window size in pixels (default 1280x720)"},
    {"offline", false, "", "the game sees no network"},
    {"ads", true, "PROFILE", "how the simulated ad networks behave (default: player; see below)"},
    {"seed", true, "S", "seed of the random source (default: from the clock)"},
    {"mute", false, "", "no sound output"},
    {"fps", false, "", "a frame-rate counter in the corner; the median and 99th-percentile frame time on exit"},
    {"data-dir", true, "DIR", "where the settings are kept"},
    PromoFeedOption(),
    {"help", false, "", "this text"},
};
const char* kSynopsis = "[--data-dir DIR] [--scene NAME] [--offline] [--ads PROFILE] [--size WxH] [--seed S] [--mute] [--fps] [--promo-feed URL]";
const char* kControls =
    "\ncontrols: touch or click the on-screen buttons; on a keyboard the arrows or W A S D are gas,\n"
    "brake, left and right, Z and X kick left and right, P pauses, R resets the bike, Escape is back.\n"
    "A game controller: right and left trigger gas and brake, the left stick or the d-pad steers,\n"
    "the shoulder buttons kick, Start pauses, Y resets the bike, B is back.\n";

// The return value is the exit status for bad usage, so callers can report and leave in one
// statement.
int Usage(const std::string& error) {
  std::fprintf(stderr, "bikerace play: %s\n%s", error.c_str(), UsageText("play", kSynopsis, kPlayOptions).c_str());
  return 2;
}

// Reached from two places: the early display check and a failed window opening. Both end with
// status 1, since the arguments themselves were good.
int NoWindow(const std::string& why) {
  std::fprintf(stderr,
               "bikerace play: cannot open a window: %s.\n"
               "To run the game without a window, use the headless autoplay:\n"
               "  bikerace run --headless --autoplay\n",
               why.c_str());
  return 1;
}
}  // namespace

// Works from cheap checks to costly steps: options, display, runtime, scene, window, runner. A
// failure at one stage returns before the later ones are started.
int PlayCommand(const Args& args) {
  ParsedOptions o;
  if (auto err = ParseOptions(args, kPlayOptions, false, o)) return Usage(*err);
  // Looked at only after parsing has succeeded, so an unknown option next to --help still gets the
  // usage error.
  if (o.Has("help")) {
    std::printf("%s%s\n%s", UsageText("play", kSynopsis, kPlayOptions).c_str(), kControls,
                engine::AdSandbox::ProfileHelp().c_str());
    return 0;
  }
  int width = 1280, height = 720;
  // The mask keeps the low 31 bits, so the clock-based default is never negative and passes the
  // later cast to uint32_t unchanged. ReadInt replaces it only when --seed is given.
  long seed = static_cast<long>(SDL_GetPerformanceCounter() & 0x7fffffff);
  if (auto err = ReadSize(o, "size", width, height)) return Usage(*err);
  if (auto err = ReadInt(o, "seed", 0, 4294967295L, seed)) return Usage(*err);
  if (auto err = ApplyPromoFeedOption(o)) return Usage(*err);
  // Checked before the runtime opens, so a mistyped profile is answered as bad usage with status 2
  // and not as a start-up failure.
  if (o.Has("ads") && !engine::AdSandbox::FindProfile(o.Get("ads")))
    return Usage("unknown ad profile '" + o.Get("ads") + "'");
  // Asked before the runtime opens, so a machine without a display gets the hint about the
  // headless run first. An empty reason means there is nothing to object to.
  if (std::string why = engine::GameWindow::NoDisplayReason(); !why.empty()) return NoWindow(why);

  RuntimeOptions ro;
  ro.headless = false;
  ro.seed = static_cast<uint32_t>(seed);
  ro.offline = o.Has("offline");
  // In a window the player is the viewer: full-screen ads stay until closed with their button.
  ro.adsProfile = o.Get("ads", "player");
  if (o.Has("data-dir")) ro.dataDir = o.Get("data-dir");
  std::string error;
  auto rt = Runtime::Open(ro, error);
  if (!rt) {
    std::fprintf(stderr, "bikerace play: %s\n", error.c_str());
    return 1;
  }
  engine::World& world = rt->world();
  // The default is the first scene of the build list. The empty check matters because front() on
  // an empty list is undefined; the name is then empty and QueueScene decides.
  std::string scene = o.Get("scene", world.buildList().empty() ? "" : world.buildList().front().name);
  // A scene that cannot be queued counts as a bad argument, hence status 2, and is found before a
  // window appears.
  if (!QueueScene(world, scene, error)) {
    std::fprintf(stderr, "bikerace play: %s\n", error.c_str());
    return 2;
  }

  engine::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  auto window = engine::GameWindow::Open(wo, error);
  if (!window) return NoWindow(error);
  // Built from the world and the window, and declared after both, so it is destroyed before either
  // of them.
  engine::WindowRunner runner(world, *window);
  if (!runner.Init(!o.Has("mute"), error)) {
    std::fprintf(stderr, "bikerace play: the drawer cannot start on this GL driver: %s\n", error.c_str());
    return 1;
  }
  InstallColliderPicker();
  runner.ShowFrameRate(o.Has("fps"));
  runner.Run();
  // Printed after Run has returned, while the runner and its frame times still exist.
  if (o.Has("fps")) std::printf("frame time over %s\n", runner.frameTimes().Summary().c_str());
  return 0;
}

}  // namespace app

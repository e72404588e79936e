// bikerace screenshot: runs a scene headless on the simulated clock up to a moment and
// writes what a player would see then as a PNG, without a window.
#include <cstdio>
#include <memory>

#include "app/autoplay_session.h"
#include "app/commands.h"
#include "app/options.h"
#include "app/runtime.h"
#include "app/script/object_lookup.h"
#include "app/window_app.h"
#include "core/game_manager.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/render/render_settings.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/ui/event_system.h"
#include "platform/window/frame_renderer.h"
#include "platform/window/offscreen_context.h"

namespace app {

namespace {
const std::vector<OptionSpec> kShotOptions = {
    {"scene", true, "NAME", "the scene to run, by name or build index (required)"},
    {"level", true, "N", "the level the race scene builds, 0 to 14 (as the menus would choose it)"},
    {"at", true, "SECONDS", "simulated seconds after the scene loads (required)"},
    {"out", true, "FILE.png", "where the picture goes (required)"},
    {"click", true, "PATH", "an interface element clicked as a finger would, two seconds before the picture"},
    {"autoplay", false, "", "the race from the start-up scene on, ridden by the autopilot; --at counts from the race's load"},
    {"size", true, "WxH", "picture size in pixels (default 1280x720)"},
    {"seed", true, "S", "seed of the random source (default 1)"},
    {"offline", false, "", "the game sees no network"},
    {"ads", true, "PROFILE", "how the simulated ad networks behave"},
    {"data-dir", true, "DIR", "settings to start from (default: fresh ones in memory)"},
    {"help", false, "", "this text"},
};
const char* kSynopsis =
    "--scene NAME [--level N] --at SECONDS --out FILE.png [--click PATH] [--autoplay] [--size WxH] [--seed S] [--data-dir DIR]";

// Last step of both ways through the command: draws the world as it stands and returns the exit
// status, 0 once the PNG is written and 1 when it could not be.
int WriteShot(engine::FrameRenderer& renderer, int width, int height, const std::string& out, engine::World& world) {
  engine::RgbaImage image = renderer.Capture(width, height);
  std::string error;
  if (!engine::WritePng(out, image, error)) {
    std::fprintf(stderr, "bikerace screenshot: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d): scene \"%s\" at %.3f s\n", out.c_str(), width, height,
              world.activeScene().name().c_str(), engine::Time::realtimeSinceStartup);
  return 0;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "bikerace screenshot: %s\n%s", error.c_str(),
               UsageText("screenshot", kSynopsis, kShotOptions).c_str());
  return 2;
}
}  // namespace

// Works in a fixed order: options, GL context, runtime, scene, renderer, first frame, then the run
// up to the moment and the picture. Status 2 stands for bad usage, a scene that cannot be queued
// or a click that fails; 1 means that the context, the runtime, the autopilot, the renderer or the
// file failed.
int ScreenshotCommand(const Args& args) {
  ParsedOptions o;
  if (auto err = ParseOptions(args, kShotOptions, false, o)) return Usage(*err);
  // Comes before the check for required options, so that --help works alone.
  if (o.Has("help")) {
    std::printf("%s", UsageText("screenshot", kSynopsis, kShotOptions).c_str());
    return 0;
  }
  for (const char* required : {"scene", "at", "out"})
    if (!o.Has(required)) return Usage(std::string("option '--") + required + "' is required");
  int width = 1280, height = 720;
  double at = 0;
  // A level of -1 lies outside the accepted 0 to 14 and so marks the option as not given.
  long level = -1, seed = 1;
  if (auto err = ReadSize(o, "size", width, height)) return Usage(*err);
  if (auto err = ReadSeconds(o, "at", at)) return Usage(*err);
  if (auto err = ReadInt(o, "level", 0, 14, level)) return Usage(*err);
  if (auto err = ReadInt(o, "seed", 0, 4294967295L, seed)) return Usage(*err);
  // Checked ahead of Runtime::Open, whose failures all end in status 1 here, so that a wrong
  // profile name gets the usage text and status 2.
  if (o.Has("ads") && !engine::AdSandbox::FindProfile(o.Get("ads")))
    return Usage("unknown ad profile '" + o.Get("ads") + "'");

  std::string error;
  // Declared before the runtime and the renderer, and so destroyed after both: the context is
  // still there while the renderer is torn down.
  auto context = engine::OffscreenContext::Create(error);
  if (!context) {
    std::fprintf(stderr, "bikerace screenshot: no OpenGL 3.3 context for drawing offscreen: %s\n", error.c_str());
    return 1;
  }

  RuntimeOptions ro;
  ro.seed = static_cast<uint32_t>(seed);
  ro.offline = o.Has("offline");
  ro.adsProfile = o.Get("ads", "default");
  // The log's echo goes to stdout, where this command prints its own line about the written file.
  ro.echoLog = false;
  // A picture starts from fresh settings unless asked otherwise: a player's save stays untouched.
  if (o.Has("data-dir")) ro.dataDir = o.Get("data-dir");
  else ro.memoryPrefs = true;
  auto rt = Runtime::Open(ro, error);
  if (!rt) {
    std::fprintf(stderr, "bikerace screenshot: %s\n", error.c_str());
    return 1;
  }
  engine::World& world = rt->world();
  // Set before the scene is queued, because the race scene builds the level it finds here when it
  // loads. Without --level the value is left alone.
  if (level >= 0) game::GameManager::currentLevel = static_cast<int32_t>(level);
  // The same size that is captured at the end, set before a scene loads so that the game runs for
  // the picture's dimensions from its first frame.
  engine::ScreenSize::Set(width, height);
  engine::InputSystem::Instance();
  engine::EventSystem::Instance();
  std::unique_ptr<AutoplaySession> session;
  if (o.Has("autoplay")) {
    // The scene is still a required option with --autoplay, but the session finds its own way to
    // the race, so the value is only compared with the race scene's name and index text.
    if (o.Get("scene") != "4_Gamplay" && o.Get("scene") != "4") return Usage("--autoplay rides the race scene, 4_Gamplay");
    AutoplaySettings settings;
    // The autopilot needs a definite level, so a missing --level becomes 0 here.
    settings.level = level >= 0 ? static_cast<int>(level) : 0;
    session = std::make_unique<AutoplaySession>(world, settings);
    // The order matters: the race is loaded from the main menu, and LoadRace is not tried when the
    // menu was not reached. Whichever step fails leaves its reason in the error text.
    if (!session->ReachMainMenu(error) || !session->LoadRace(error)) {
      std::fprintf(stderr, "bikerace screenshot: %s\n", error.c_str());
      return 1;
    }
  } else if (!QueueScene(world, o.Get("scene"), error)) {
    std::fprintf(stderr, "bikerace screenshot: %s\n", error.c_str());
    return 2;
  }
  engine::FrameRenderer renderer;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "bikerace screenshot: the drawer cannot start on this GL driver: %s\n", error.c_str());
    return 1;
  }
  // The scene loads at the start of the first frame; the picture is of the frame at `at`.
  world.Frame();
  // The click comes two seconds before the picture, so that what it opens has come up by then.
  auto click = [&]() -> std::string {
    // Returns an empty text when the click went through, otherwise the message for Usage. The
    // object is looked up at the moment of the click, not earlier, so it may be one that appeared
    // during the run.
    const app::script::ObjectLookup found = app::script::FindObject(world, o.Get("click"));
    if (!found.object) return "option '--click': " + found.error;
    // A result that carries a reason counts as a failed click even if it tests true.
    if (engine::UIActionResult r = engine::EventSystem::Instance().Click(*found.object); !r || !r.reason.empty())
      return "option '--click': '" + o.Get("click") + "' not clicked: " + r.reason;
    return {};
  };
  if (session) {
    // Ridden up to the moment, the autopilot pressing the buttons each frame; a result
    // panel, once shown, stays in the picture.
    const double until = world.clock().Now() + at;
    // The moment is counted from the clock after the race has loaded: with the clock at 12.5 and
    // --at 5 the picture is due at 17.5 and the click at 15.5. When --at is under 2 the first loop
    // does not run and the click comes at once.
    if (o.Has("click")) {
      while (world.clock().Now() < until - 2) session->Frame();
      if (std::string problem = click(); !problem.empty()) return Usage(problem);
    }
    while (world.clock().Now() < until) session->Frame();
    return WriteShot(renderer, width, height, o.Get("out"), world);
  }
  // Without a session the target is a reading of the world's clock, so time already spent on the
  // first frame is taken off. If the clock reads 0.02 and --at is 10, 9.98 seconds remain: 7.98
  // before a click and about 2 after it.
  double rest = at - world.clock().Now();
  if (o.Has("click")) {
    if (rest > 2) world.RunFor(rest - 2);
    if (std::string problem = click(); !problem.empty()) return Usage(problem);
    // Measured again from the clock, since the run before the click has used up part of the time,
    // or none of it when two seconds or less were left.
    rest = at - world.clock().Now();
  }
  // When the moment has already passed, nothing more runs and the picture shows the world as it is
  // now.
  if (rest > 0) world.RunFor(rest);
  return WriteShot(renderer, width, height, o.Get("out"), world);
}

}  // namespace app

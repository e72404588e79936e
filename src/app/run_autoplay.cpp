// bikerace run --headless --autoplay [--level N] [--bike N] [--seed S] [--offline]
//   [--data-dir DIR] [--max-seconds T] [--races N] [--ads PROFILE] [--verbose [--trace-every T]]
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/autoplay_command.h"
#include "app/autoplay_report.h"
#include "app/autoplay_session.h"
#include "app/options.h"
#include "app/runtime.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/ad_sandbox.h"

namespace app {

namespace {

// Used for both parsing and the usage text; the defaults named in the help texts are set
// separately in RunAutoplay, so the two have to be changed together.
const std::vector<OptionSpec> kAutoplayOptions = {
    {"headless", false, "", "run without a window on the simulated clock (required)"},
    {"autoplay", false, "", "the autopilot rides the player's bike"},
    {"level", true, "N", "level to race, 0 to 14 (default 0)"},
    {"bike", true, "N", "bike to ride, 1 to 4, stored as the garage does (default 1)"},
    {"seed", true, "S", "seed of the random source (default 1)"},
    {"offline", false, "", "the game sees no network"},
    {"data-dir", true, "DIR", "where the settings are kept"},
    {"max-seconds", true, "T", "game seconds a race may take before it counts as undecided (default 600)"},
    {"races", true, "N", "races in a row: after each decided race the panel's next level (win) or retry (loss) "
                         "is pressed (default 1)"},
    {"ads", true, "PROFILE", "how the simulated ad networks behave"},
    {"verbose", false, "", "echo the game's developer log and the ride's progress to standard error"},
    {"trace-every", true, "T", "game seconds between two lines of the ride's progress with --verbose (default 5)"},
    {"help", false, "", "this text"},
};
const char* kSynopsis =
    "--headless --autoplay [--level N] [--bike N] [--seed S] [--offline] [--data-dir DIR] [--max-seconds T] "
    "[--races N] [--ads PROFILE] [--verbose [--trace-every T]]";
const char* kReportHelp =
    "Each race prints one line on standard output:\n"
    "  {\"level\":N,\"bike\":N,\"laps\":N,\"result\":\"win\"|\"loss\"|\"none\",\"place\":N|null,\n"
    "   \"sim_seconds\":X,\"wall_seconds\":X,\"coins\":N,\"levelAt\":N,\"saved\":true|false}\n"
    "laps: laps of the race; place: the player's finishing place (null without a finish);\n"
    "sim_seconds: game time from the race's start to its decision; coins and levelAt: the saved\n"
    "values once the result is shown; saved: whether they are on disk. Exit status 0 when the run\n"
    "completed, whatever the result; 1 when settings could not be saved.\n";

int Usage(const std::string& error) {
  std::fprintf(stderr, "bikerace run --autoplay: %s\n%s", error.c_str(),
               UsageText("run", kSynopsis, kAutoplayOptions).c_str());
  return 2;
}

// Prints the reason, then the log entries of level Error, and returns status 1 for the caller to
// pass on.
int Fail(const std::string& error) {
  std::fprintf(stderr, "bikerace run --autoplay: %s\n", error.c_str());
  // The game's own complaints say what was missing.
  for (const engine::LogEntry& e : engine::LogSink::Instance().entries())
    if (e.level == engine::LogLevel::Error) std::fprintf(stderr, "  log: %s\n", e.text.c_str());
  return 1;
}

// Prints only what was added since the last call. shown holds the length already printed: if it is
// 40 and the text has grown to 65, the last 25 characters go out. This relies on the warnings text
// only ever growing at its end, and no line break is added here.
void PrintWarnings(AutoplaySession& session, size_t& shown) {
  const std::string& w = session.warnings();
  if (w.size() > shown) std::fprintf(stderr, "bikerace run --autoplay: %s", w.substr(shown).c_str());
  shown = w.size();
}

}  // namespace

// Reads the options, opens the runtime, brings one session to the race scene, then repeats ride,
// report and continue. The same session and runtime serve all races, so each race starts from the
// progress the earlier ones left.
int RunAutoplay(const Args& args) {
  ParsedOptions o;
  if (auto err = ParseOptions(args, kAutoplayOptions, false, o)) return Usage(*err);
  if (o.Has("help")) {
    std::printf("%s\n%s\n%s", UsageText("run", kSynopsis, kAutoplayOptions).c_str(), kReportHelp,
                engine::AdSandbox::ProfileHelp().c_str());
    return 0;
  }
  // Comes after the help check, so --help works without --headless.
  if (!o.Has("headless")) return Usage("the autoplay runs headless only: add --headless");
  // These initial values are the defaults, because the readers below change them only when the
  // option was given.
  long level = 0, bike = 1, seed = 1, races = 1;
  double maxSeconds = 600, traceEvery = 5;
  if (auto err = ReadInt(o, "level", 0, 14, level)) return Usage(*err);
  if (auto err = ReadInt(o, "bike", 1, 4, bike)) return Usage(*err);
  if (auto err = ReadInt(o, "seed", 0, 4294967295L, seed)) return Usage(*err);
  if (auto err = ReadInt(o, "races", 1, 1000, races)) return Usage(*err);
  if (auto err = ReadSeconds(o, "max-seconds", maxSeconds)) return Usage(*err);
  if (auto err = ReadSeconds(o, "trace-every", traceEvery)) return Usage(*err);

  RuntimeOptions ro;
  ro.seed = static_cast<uint32_t>(seed);
  ro.offline = o.Has("offline");
  ro.adsProfile = o.Get("ads", "default");
  ro.echoLog = o.Has("verbose");
  if (o.Has("data-dir")) ro.dataDir = o.Get("data-dir");
  std::string error;
  auto rt = Runtime::Open(ro, error);
  if (!rt) {
    std::fprintf(stderr, "bikerace run --autoplay: %s\n", error.c_str());
    // A failed opening has no error code, so the message is searched for the word "profile":
    // together with --ads that means a bad argument and status 2, and anything else is status 1.
    // Rewording that message would change the exit status.
    return o.Has("ads") && error.find("profile") != std::string::npos ? 2 : 1;
  }
  // Standard output carries the reports only.
  engine::LogSink::Instance().SetEchoStream(stderr);

  AutoplaySettings settings;
  settings.level = static_cast<int>(level);
  settings.bike = static_cast<int>(bike);
  settings.maxSeconds = maxSeconds;
  // Without --verbose the function stays null and no progress is told.
  if (o.Has("verbose")) settings.trace = [](const std::string& line) { std::fprintf(stderr, "autopilot %s\n", line.c_str()); };
  // ReadSeconds accepts 0, so the interval is raised to at least a sixtieth of a second: 0 becomes
  // about 0.0167, while 5 stays 5.
  settings.traceEvery = std::max(1.0 / 60, traceEvery);
  AutoplaySession session(rt->world(), settings);
  // Lives outside the loop because the session's warnings pile up over all races.
  size_t warningsShown = 0;
  // The order matters: the menu has to be reached before a race is loaded, and the short circuit
  // skips LoadRace when that fails, so error holds the first reason.
  if (!session.ReachMainMenu(error) || !session.LoadRace(error)) return Fail(error);
  for (long n = 0; n < races; ++n) {
    RaceReport report;
    if (!session.RunRace(report, error)) return Fail(error);
    PrintWarnings(session, warningsShown);
    // Has to run after the race and before the report is printed, since its result becomes the
    // report's "saved" field.
    report.saved = rt->prefs().WritePending();
    std::printf("%s\n", ReportJson(report).c_str());
    // Lets a program reading through a pipe see each report as its race ends, not when the buffer
    // fills.
    std::fflush(stdout);
    // Leaves before Continue, so no further race is loaded after the last report. With --races 1
    // this happens on the first pass.
    if (n + 1 == races) break;
    // An undecided race has no result panel for Continue to press. The run ends early but still
    // returns 0, as the help text promises for any result.
    if (report.result == "none") {
      std::fprintf(stderr, "bikerace run --autoplay: race %ld was not decided; no panel to go on from\n", n + 1);
      break;
    }
    // Waits for the old race scene to go, so that RunRace on the next pass meets the new race.
    if (!session.Continue(error)) return Fail(error);
  }
  return 0;
}

}  // namespace app

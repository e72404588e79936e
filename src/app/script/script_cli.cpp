// bikerace script FILE...: scenario scripts run headless, one fresh run per file.
#include <cstdio>
#include <iostream>

#include "app/script/script_cli.h"
#include "app/options.h"
#include "app/script/script_parser.h"
#include "app/script/script_session.h"

namespace app {

namespace {
const std::vector<OptionSpec> kScriptOptions = {
    {"data-dir", true, "DIR", "run on this data dir as it is, and keep it (default: a fresh temporary one per script)"},
    {"verbose", false, "", "print the game's log while the scripts run"},
    {"help", false, "", "this text and the script commands"},
};
const char* kSynopsis = "[--data-dir DIR] [--verbose] FILE...";

int Usage(const std::string& error) {
  std::fprintf(stderr, "bikerace script: %s\n%s", error.c_str(), UsageText("script", kSynopsis, kScriptOptions).c_str());
  return 2;
}
}  // namespace

// Runs the files in the order given and adds up their counts. Bad options or no file at all end
// with status 2 before any script starts.
int ScriptCommand(const Args& args) {
  ParsedOptions o;
  if (auto err = ParseOptions(args, kScriptOptions, true, o)) return Usage(*err);
  if (o.Has("help")) {
    std::printf("%s\nScript commands (one a line, # starts a comment, texts in double quotes):\n%s",
                UsageText("script", kSynopsis, kScriptOptions).c_str(), script::CommandSummary().c_str());
    return 0;
  }
  if (o.positional.empty()) return Usage("no script given");

  script::SessionOptions so;
  // Every file gets the same options, so with --data-dir all the scripts work on one directory,
  // one after another.
  if (o.Has("data-dir")) so.dataDir = o.Get("data-dir");
  so.verbose = o.Has("verbose");

  int passed = 0, failed = 0;
  bool unusable = false;
  for (const std::string& file : o.positional) {
    script::FileOutcome r = script::RunScriptFile(file, so, std::cout);
    passed += r.counts.passed;
    failed += r.counts.failed;
    // One unusable script does not stop the others; the flag stays set until the end.
    unusable = unusable || r.unusable;
    if (o.positional.size() > 1)
      std::cout << file << ": " << r.counts.passed << " passed, " << r.counts.failed << " failed\n";
  }
  std::cout << passed << " passed, " << failed << " failed" << std::endl;
  // An unusable script outranks failed expectations: with three failures in one file and another
  // that could not run, the status is 2, not 1.
  if (unusable) return 2;
  return failed ? 1 : 0;
}

}  // namespace app

// bikerace analytics export: the analytics events of a data dir not yet delivered, as JSON
// lines on standard output; standard error says how many and that delivered ones are gone.
#include <cstdio>
#include <iostream>

#include "app/commands.h"
#include "app/options.h"
#include "app/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/analytics_sdk.h"

namespace app {

namespace {
// The parser and both usage texts read this one table, so an option added here is accepted and
// described together.
const std::vector<OptionSpec> kOptions = {
    {"data-dir", true, "DIR", "where the settings and events are kept"},
    {"help", false, "", "this text"},
};
const char* kSynopsis = "export [--data-dir DIR]";
}  // namespace

int AnalyticsCommand(const Args& args) {
  ParsedOptions o;
  auto err = ParseOptions(args, kOptions, true, o);
  // Checked only when parsing succeeded, so the parser's own message is kept. Asking for help
  // excuses a missing "export": "analytics --help" prints the usage and returns 0, while a bare
  // "analytics" returns 2.
  if (!err && (o.positional.size() != 1 || o.positional[0] != "export") && !o.Has("help"))
    err = "the only analytics command is 'export'";
  // Errors come before help, so a bad option beside --help still returns 2.
  if (err) {
    std::fprintf(stderr, "bikerace analytics: %s\n%s", err->c_str(), UsageText("analytics", kSynopsis, kOptions).c_str());
    return 2;
  }
  if (o.Has("help")) {
    std::printf("%s", UsageText("analytics", kSynopsis, kOptions).c_str());
    return 0;
  }
  RuntimeOptions ro;
  ro.echoLog = false;
  if (o.Has("data-dir")) ro.dataDir = o.Get("data-dir");
  std::string error;
  auto rt = Runtime::Open(ro, error);
  if (!rt) {
    std::fprintf(stderr, "bikerace analytics: %s\n", error.c_str());
    return 1;
  }
  size_t count = 0;
  if (!engine::AnalyticsSdk::ExportJsonLines(rt->prefs().database(), std::cout, &error, &count)) {
    std::fprintf(stderr, "bikerace analytics: %s\n", error.c_str());
    return 1;
  }
  // Standard error is not buffered, so without this flush the count could appear ahead of the last
  // events on a shared terminal.
  std::cout.flush();
  std::fprintf(stderr,
               "bikerace analytics: %zu event%s not yet delivered; events already delivered have left the "
               "queue and are not shown\n",
               count, count == 1 ? "" : "s");
  return 0;
}

}  // namespace app

#pragma once
// One script file run the way `bikerace script` runs it: parsed whole first, then on a fresh
// World with a fresh data dir (a temporary directory, removed afterwards) and fresh game state.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/script/script_runner.h"

namespace app::script {

struct SessionOptions {
  std::optional<std::string> dataDir;  // run on this directory as it is (kept) instead of a fresh one
  bool verbose = false;                // echo the game's log while the script runs
};

struct FileOutcome {
  RunCounts counts;
  bool unusable = false;  // unreadable, a bad line, or no runtime could be set up: nothing ran
};

// `label` names the script in messages.
FileOutcome RunScriptSource(const std::string& label, std::string_view source, const SessionOptions& options,
                            std::ostream& out);
FileOutcome RunScriptFile(const std::string& path, const SessionOptions& options, std::ostream& out);

}  // namespace app::script

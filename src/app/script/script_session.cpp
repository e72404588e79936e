/*
 * Runs one script from start to finish in a state of its own. RunScriptFile reads the text and
 * hands it to RunScriptSource, which parses it, resets the global game state, opens a headless
 * runtime on a data directory and lets a ScriptRunner check and then run the commands. The order
 * matters: the resets come before the runtime opens, and the runtime closes before the temporary
 * directory is removed. Whatever stops a script before its first command ends in Unusable.
 */
#include "app/script/script_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/runtime.h"
#include "app/window_app.h"
#include "app/script/script_parser.h"
#include "core/game_manager.h"
#include "platform/core/static_fields.h"
#include "platform/sdk/ad_sandbox.h"

namespace app::script {

namespace {

// 4 MiB, or 4194304 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;

// A directory of its own under the system's temporary directory, removed when this goes.
class ScratchDir {
 public:
  // Reports failure through the error text and an empty path instead of throwing, so the caller
  // must test path() before using it.
  explicit ScratchDir(std::string& error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern has to
    // be a writable string and holds the real path afterwards.
    std::string pattern = (base / "bikerace-script-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = "cannot make a temporary data dir under " + base.string();
      return;
    }
    path_ = pattern;
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code form does not throw on a file that cannot be removed, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time, perhaps while the other owner still uses
  // it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

FileOutcome Unusable(std::ostream& out, const std::string& label, const std::string& message) {
  out << label << ": " << message << "\n";
  FileOutcome o;
  o.unusable = true;
  o.counts.failed = 1;  // a script that could not run never reads as passed
  return o;
}

}  // namespace

FileOutcome RunScriptSource(const std::string& label, std::string_view source, const SessionOptions& options,
                            std::ostream& out) {
  ParsedScript parsed = ParseScript(source);
  if (parsed.error) return Unusable(out, label + ":" + std::to_string(parsed.error->line), parsed.error->message);

  std::string error;
  // Declared before the runtime, so even when an exception unwinds this function the runtime goes
  // first and the directory after it.
  std::optional<ScratchDir> scratch;
  if (!options.dataDir) {
    scratch.emplace(error);
    if (scratch->path().empty()) return Unusable(out, label, error);
  }

  // Fresh game state, as on a fresh start of the app.
  game::GameManager::ResetForNewRun();
  engine::StaticFieldRegistry::ResetAll();
  engine::AdSandbox::ResetLaunchProfile();

  RuntimeOptions ro;
  ro.dataDir = options.dataDir ? *options.dataDir : scratch->path();
  ro.headless = true;
  ro.echoLog = options.verbose;
  auto rt = Runtime::Open(ro, error);
  if (!rt) return Unusable(out, label, "cannot set up the run: " + error);
  // Presses on scene objects find their colliders as a player's touch does.
  InstallColliderPicker();

  FileOutcome outcome;
  {
    // The runner refers to the runtime's world, so its block ends before the runtime is closed
    // below.
    ScriptRunner runner(rt->world(), out, label);
    if (auto bad = runner.Check(parsed.commands)) {
      rt.reset();
      return Unusable(out, label + ":" + std::to_string(bad->line), bad->message);
    }
    outcome.counts = runner.Run(parsed.commands);
  }
  rt.reset();
  return outcome;
}

FileOutcome RunScriptFile(const std::string& path, const SessionOptions& options, std::ostream& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // Separates a path that does not exist from one that does but is, for example, a directory.
    if (!std::filesystem::exists(path, ec)) return Unusable(out, path, "cannot read the script: no such file");
    return Unusable(out, path, "cannot read the script: not a regular file");
  }
  if (std::filesystem::file_size(path, ec) > kMaxScriptBytes)
    return Unusable(out, path, "cannot read the script: larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return Unusable(out, path, "cannot read the script");
  return RunScriptSource(path, text.str(), options, out);
}

}  // namespace app::script

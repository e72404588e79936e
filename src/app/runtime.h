#pragma once
// What every bikerace command sets up before the game runs: the data dir and its settings
// store, the engine World with its clock, the build list, the device backend, the network
// reachability, the random seed and the log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/world.h"

namespace engine {
class PrefsStore;
}

namespace app {

struct RuntimeOptions {
  std::optional<std::string> dataDir;  // default: the platform's data dir
  bool memoryPrefs = false;            // keep settings in memory only
  uint32_t seed = 1;
  bool headless = true;                // simulated clock, recorded device actions
  bool offline = false;
  std::string adsProfile = "default";
  bool echoLog = true;
};

class Runtime {
 public:
  // Null, with the reason in `error`, when the data dir cannot be used.
  static std::unique_ptr<Runtime> Open(const RuntimeOptions& options, std::string& error);
  // Saves what is pending; changes that still cannot be written are reported on stderr.
  ~Runtime();
  // Whether a closed runtime had to give up on changes it could not write: the program then
  // exits with a failure, whatever its command made of the run.
  static bool SettingsLost();

  engine::World& world() { return *world_; }
  engine::PrefsStore& prefs() { return *prefs_; }

 private:
  Runtime() = default;
  std::unique_ptr<engine::PrefsStore> prefs_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace app

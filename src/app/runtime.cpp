#include "app/runtime.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/desktop_backend.h"
#include "platform/device/device_service.h"
#include "platform/net/web_request_service.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_retry_service.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/analytics_sdk.h"
#include "scenes/build_list.h"

namespace app {

namespace {
bool settingsLost = false;
}  // namespace

bool Runtime::SettingsLost() { return settingsLost; }

std::unique_ptr<Runtime> Runtime::Open(const RuntimeOptions& options, std::string& error) {
  std::unique_ptr<Runtime> rt(new Runtime());
  auto& log = engine::LogSink::Instance();
  log.SetEcho(options.echoLog);
  log.SetEchoStream(stdout);

  if (options.memoryPrefs) {
    rt->prefs_ = engine::PrefsStore::InMemory();
  } else {
    if (options.dataDir && options.dataDir->empty()) {
      error = "--data-dir needs a directory, not an empty text";
      return nullptr;
    }
    std::filesystem::path dir = engine::DataDir::Resolve(options.dataDir ? std::filesystem::path(*options.dataDir)
                                                                        : std::filesystem::path());
    if (!engine::DataDir::Ensure(dir, error)) return nullptr;
    auto opened = engine::PrefsStore::Open(dir);
    if (!opened) {
      error = opened.error;
      return nullptr;
    }
    rt->prefs_ = std::move(opened.store);
    // Said whatever the log's echo: the player's progress went back to the defaults.
    if (!opened.notice.empty()) std::fprintf(stderr, "bikerace: %s\n", opened.notice.c_str());
  }
  rt->prefs_->SetProblemListener([](const std::string& line) { std::fprintf(stderr, "bikerace: %s\n", line.c_str()); });
  engine::PlayerPrefs::SetStore(rt->prefs_.get());
  if (!engine::AdSandbox::SetProfile(options.adsProfile, &error)) return nullptr;

  std::unique_ptr<engine::Clock> clock;
  if (options.headless) clock = std::make_unique<engine::SimulatedClock>();
  else clock = std::make_unique<engine::WallClock>();
  rt->world_ = std::make_unique<engine::World>(std::move(clock));
  rt->world_->SetBuildList(game::BuildList());
  rt->world_->GetService<engine::PrefsRetryService>();
  engine::Random::InitState(options.seed);

  auto& device = engine::DeviceService::Instance();
  // Headless runs record what the game asks of the device; only a player's window opens
  // pages for real.
  if (!options.headless) device.SetBackend(std::make_unique<engine::DesktopDeviceBackend>());
  // A window's frames never wait for an image to decode; headless runs stay reproducible.
  if (!options.headless) engine::WebRequestService::Instance().settings().waitForDecodes = false;
  if (options.offline) device.SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  // Analytics events queue in a table of their own in the settings database.
  engine::AnalyticsSdk::Instance().SetDatabase(rt->prefs_->database());

  log.SetEchoPrefix([] {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%9.3f ", engine::Time::realtimeSinceStartup);
    return std::string(buf);
  });
  return rt;
}

Runtime::~Runtime() {
  world_.reset();
  if (prefs_) {
    // The last try for changes that could not be written during the run.
    prefs_->Save();
    if (prefs_->unsavedCount() != 0) {
      settingsLost = true;
      std::fprintf(stderr, "bikerace: %zu settings could not be saved and are lost: %s\n", prefs_->unsavedCount(),
                   prefs_->saveProblem().c_str());
    }
    prefs_->SetProblemListener(nullptr);
  }
  engine::PlayerPrefs::SetStore(nullptr);
  engine::LogSink::Instance().SetEchoPrefix(nullptr);
}

}  // namespace app

#pragma once
// The device facade behind Application, Handheld, SystemInfo and Screen: vibrations and opened
// addresses (counted and recorded for tests and scenario scripts, whatever the backend), the
// quit request, memory size, device name, orientation, sleep timeout and reachability.
// Made on first use with a recording backend; the program installs the desktop one.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"
#include "platform/device/device_backend.h"
#include "platform/device/device_settings.h"
#include "platform/device/network_reachability.h"
#include "platform/device/screen.h"

namespace engine {

class DeviceService : public Service {
 public:
  DeviceService();
  ~DeviceService() override;
  static DeviceService& Instance();  // the current World's

  void SetBackend(std::unique_ptr<DeviceBackend> backend);
  DeviceBackend& backend() { return *backend_; }
  DeviceSettings& settings() { return settings_; }

  void Vibrate();
  int vibrationCount() const { return vibrations_; }

  // Checks, records and opens; a refused address is logged with its reason.
  OpenOutcome OpenURL(const std::string& url);
  const std::vector<OpenedAddress>& openedAddresses() const { return opened_; }

  void RequestQuit();
  bool quitRequested() const { return quitRequested_; }
  void ClearQuitRequest() { quitRequested_ = false; }

  int systemMemoryMB() const;
  std::string deviceName() const;
  NetworkReachability reachability() const;
  void SetReachabilityOverride(std::optional<NetworkReachability> r) { settings_.reachability = r; }

  ScreenOrientation orientation() const { return orientation_; }
  void SetOrientation(ScreenOrientation o) { orientation_ = o; }
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int t) { sleepTimeout_ = t; }

  void OnFrameEnd() override;

 private:
  std::unique_ptr<DeviceBackend> backend_;
  DeviceSettings settings_;
  int vibrations_ = 0;
  std::vector<OpenedAddress> opened_;
  bool quitRequested_ = false;
  // The interfaces are read at most once a second: game code asks every frame, and each
  // read is a round trip to the kernel.
  static constexpr std::chrono::milliseconds kReachabilityFresh{1000};
  mutable std::optional<NetworkReachability> readReachability_;
  mutable std::chrono::steady_clock::time_point reachabilityReadAt_;
  ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
  int sleepTimeout_ = SleepTimeout::SystemSetting;
};

// The machine's total memory in MB (/proc/meminfo, else sysconf); 0 when neither answers.
int ReadSystemMemoryMB();
// MemTotal of a /proc/meminfo text, in MB; 0 when absent or malformed.
int ParseMemTotalMB(std::string_view meminfo);
// The host name, or "unknown" when it cannot be read.
std::string ReadHostName();

}  // namespace engine

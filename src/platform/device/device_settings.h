#pragma once
// The device facts and addresses that are settings rather than read from the machine.
#include <optional>
#include <string>

#include "platform/device/network_reachability.h"

namespace engine {

struct DeviceSettings {
  std::string applicationId = "com.velko.bikerace";
  // A market address's package name is appended to this to open the store's web page.
  std::string storeWebPageBase = "https://play.google.com/store/apps/details?id=";
  std::optional<std::string> deviceName;      // else the host name
  std::optional<int> systemMemoryMB;          // else /proc/meminfo or sysconf
  std::optional<NetworkReachability> reachability;  // --offline and tests; else the interfaces
};

}  // namespace engine

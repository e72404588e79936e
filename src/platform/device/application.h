#pragma once
// The application as game code sees it: open an address in the browser or store, ask to
// quit, the app's id and how the internet is reached. Backed by the current World's
// DeviceService (device_service.h), which tests and the program configure.
#include <string>

#include "platform/device/network_reachability.h"

namespace engine {

struct Application {
  // Checks the address (http, https or a market:// store address; see address_rules.h),
  // logs and ignores a refused one, and hands an accepted one to the device's opener.
  static void OpenURL(const std::string& url);
  // Asks the program to end; its frame loop reads quitRequested() and stops.
  static void Quit();
  static bool quitRequested();
  // The application id (a setting, "com.velko.bikerace" by default).
  static std::string identifier();
  static NetworkReachability internetReachability();
};

}  // namespace engine

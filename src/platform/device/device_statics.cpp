// The static calls game code makes, each forwarded to the current World's DeviceService.
#include "platform/device/application.h"
#include "platform/device/device_service.h"
#include "platform/device/handheld.h"
#include "platform/device/screen.h"
#include "platform/device/system_info.h"

namespace engine {

// The outcome is dropped because the service has already logged any refusal or failure.
void Application::OpenURL(const std::string& url) { DeviceService::Instance().OpenURL(url); }
// Only sets a flag and returns, so the calling code carries on.
void Application::Quit() { DeviceService::Instance().RequestQuit(); }
bool Application::quitRequested() { return DeviceService::Instance().quitRequested(); }
std::string Application::identifier() { return DeviceService::Instance().settings().applicationId; }
NetworkReachability Application::internetReachability() { return DeviceService::Instance().reachability(); }

void Handheld::Vibrate() { DeviceService::Instance().Vibrate(); }

int SystemInfo::systemMemorySize() { return DeviceService::Instance().systemMemoryMB(); }
std::string SystemInfo::deviceName() { return DeviceService::Instance().deviceName(); }

// The property object holds no value itself: assignment stores into the current World's service,
// which lets one static object serve every World.
Screen::OrientationProperty& Screen::OrientationProperty::operator=(ScreenOrientation o) {
  DeviceService::Instance().SetOrientation(o);
  return *this;
}
// Runs whenever the property is used as a ScreenOrientation. A variable declared with auto copies
// the property instead, and so still follows later changes.
Screen::OrientationProperty::operator ScreenOrientation() const { return DeviceService::Instance().orientation(); }

// The number is passed on without a range check, which lets the negative SleepTimeout values
// through unchanged.
Screen::SleepTimeoutProperty& Screen::SleepTimeoutProperty::operator=(int seconds) {
  DeviceService::Instance().SetSleepTimeout(seconds);
  return *this;
}
Screen::SleepTimeoutProperty::operator int() const { return DeviceService::Instance().sleepTimeout(); }

// Having no default case lets compilers warn about an enumerator left out; a value outside the
// enum reaches the last return.
const char* ScreenOrientationName(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
  }
  return "AutoRotation";
}

}  // namespace engine

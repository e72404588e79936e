#pragma once
// Screen orientation and the display's sleep timeout, written as game code writes them:
//   Screen::orientation = ScreenOrientation::LandscapeLeft;
//   Screen::sleepTimeout = SleepTimeout::NeverSleep;
// Both are kept by the current World's DeviceService, so every run starts from the defaults.

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

const char* ScreenOrientationName(ScreenOrientation o);

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

struct Screen {
  struct OrientationProperty {
    OrientationProperty& operator=(ScreenOrientation o);
    operator ScreenOrientation() const;
  };
  struct SleepTimeoutProperty {
    SleepTimeoutProperty& operator=(int seconds);  // seconds, or one of SleepTimeout's values
    operator int() const;
  };
  static inline OrientationProperty orientation;
  static inline SleepTimeoutProperty sleepTimeout;
};

}  // namespace engine

/*
 * Checks the device service through the script-facing wrappers Application, Handheld, Screen and
 * SystemInfo, with a backend that records events instead of acting on them. Requests go from a
 * wrapper to the service, which checks addresses, keeps its own tallies and passes accepted ones
 * to the backend. Settings and overrides on the service take precedence over what the machine
 * reports. The last tests cover the plain functions behind reachability and memory size.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/application.h"
#include "platform/device/device_service.h"
#include "platform/device/handheld.h"
#include "platform/device/screen.h"
#include "platform/device/system_info.h"

using namespace engine;

namespace {
class DeviceServiceTest : public ::testing::Test {
 protected:
  // Runs after the World member is built, so messages from its construction are cleared along with
  // those of earlier tests.
  void SetUp() override { LogSink::Instance().Clear(); }
  DeviceService& device() { return DeviceService::Instance(); }
  // The cast to a reference throws std::bad_cast if some other backend is installed, so a test
  // cannot go on with the wrong one.
  RecordingDeviceBackend& recorder() { return dynamic_cast<RecordingDeviceBackend&>(device().backend()); }
  World world;
};
}  // namespace

TEST_F(DeviceServiceTest, RecordsVibrationsAndOpenedAddressesInOrder) {
  Handheld::Vibrate();
  Application::OpenURL("market://details?id=com.some.game");
  Handheld::Vibrate();
  Application::OpenURL("https://example.com/privacy");

  EXPECT_EQ(device().vibrationCount(), 2);
  ASSERT_EQ(device().openedAddresses().size(), 2u);
  EXPECT_EQ(device().openedAddresses()[0].requested, "market://details?id=com.some.game");
  EXPECT_EQ(device().openedAddresses()[0].launched, "https://play.google.com/store/apps/details?id=com.some.game");
  EXPECT_EQ(device().openedAddresses()[1].launched, "https://example.com/privacy");

  using K = RecordingDeviceBackend::EventKind;
  // The service keeps vibrations and addresses apart, so only the backend's single list shows how
  // the two were interleaved.
  const auto& events = recorder().events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, K::Vibration);
  EXPECT_EQ(events[1].kind, K::Open);
  EXPECT_EQ(events[2].kind, K::Vibration);
  EXPECT_EQ(events[3].address.requested, "https://example.com/privacy");
}

TEST_F(DeviceServiceTest, RefusedAddressIsLoggedAndNeitherRecordedNorOpened) {
  EXPECT_EQ(device().OpenURL("file:///etc/passwd"), OpenOutcome::Refused);
  EXPECT_TRUE(device().openedAddresses().empty());
  // The refusal comes before the backend is asked, so it sees no event at all.
  EXPECT_TRUE(recorder().events().empty());
  EXPECT_TRUE(LogSink::Instance().Contains("Address not opened: scheme 'file'"));
}

TEST_F(DeviceServiceTest, StoreWebPageIsASetting) {
  // Read when an address is opened, so a change applies to the next call.
  device().settings().storeWebPageBase = "https://store.test/details?id=";
  Application::OpenURL("market://details?id=a.b");
  EXPECT_EQ(device().openedAddresses().at(0).launched, "https://store.test/details?id=a.b");
}

TEST_F(DeviceServiceTest, QuitIsARequestTheLoopReads) {
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  // Quit only raises a flag, which stays up until it is cleared; the process itself carries on.
  EXPECT_TRUE(Application::quitRequested());
  device().ClearQuitRequest();
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(DeviceServiceTest, SettingsOverrideTheMachine) {
  EXPECT_EQ(Application::identifier(), "com.velko.bikerace");
  // These values depend on the machine, so before the override they are only checked for being
  // present.
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  EXPECT_FALSE(SystemInfo::deviceName().empty());

  device().settings().applicationId = "com.test.app";
  device().settings().systemMemoryMB = 3072;
  device().settings().deviceName = "Galaxy M31";
  EXPECT_EQ(Application::identifier(), "com.test.app");
  EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
  EXPECT_EQ(SystemInfo::deviceName(), "Galaxy M31");
}

TEST_F(DeviceServiceTest, ReachabilityOverrideWinsOverTheInterfaces) {
  device().SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  device().SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  // An empty optional lifts the override. The answer then depends on the machine, hence the
  // comparison with a direct reading.
  device().SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(Application::internetReachability(), ReachabilityFromInterfaces());
}

TEST_F(DeviceServiceTest, ScreenStateBelongsToTheWorld) {
  EXPECT_EQ(static_cast<ScreenOrientation>(Screen::orientation), ScreenOrientation::AutoRotation);
  Screen::orientation = ScreenOrientation::LandscapeLeft;
  Screen::sleepTimeout = SleepTimeout::NeverSleep;
  EXPECT_EQ(static_cast<ScreenOrientation>(Screen::orientation), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(static_cast<int>(Screen::sleepTimeout), SleepTimeout::NeverSleep);
  {
    // Built while the fixture's world still exists; the static Screen members now answer for the
    // newer one.
    World fresh;  // a new run starts from the defaults
    EXPECT_EQ(static_cast<ScreenOrientation>(Screen::orientation), ScreenOrientation::AutoRotation);
    EXPECT_EQ(static_cast<int>(Screen::sleepTimeout), SleepTimeout::SystemSetting);
  }
}

TEST(Reachability, RuleOverInterfaces) {
  struct Case {
    std::vector<InterfaceState> interfaces;
    NetworkReachability expected;
  };
  // The flags stand for up, loopback and having an address, in that order. The wwan and working
  // eth entries have the same flags, so the name alone tells carrier data from a local network.
  const InterfaceState lo{"lo", true, true, true};
  const InterfaceState ethUp{"eth0", true, false, true};
  const InterfaceState ethDown{"eth0", false, false, true};
  const InterfaceState ethNoAddress{"eth0", true, false, false};
  const InterfaceState wwan{"wwan0", true, false, true};
  const Case cases[] = {
      {{}, NetworkReachability::NotReachable},
      {{lo}, NetworkReachability::NotReachable},
      {{lo, ethDown, ethNoAddress}, NetworkReachability::NotReachable},
      {{lo, ethUp}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{lo, wwan}, NetworkReachability::ReachableViaCarrierDataNetwork},
      {{wwan, ethUp}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (const auto& c : cases) {
    // A rule accumulates what is added, so each case starts a new one. In the last case a local
    // network wins although the carrier interface came first.
    ReachabilityRule rule;
    for (const auto& i : c.interfaces) rule.Add(i);
    EXPECT_EQ(rule.result(), c.expected) << c.interfaces.size() << " interfaces";
  }
}

TEST(SystemMemory, ParsesMemTotal) {
  // 16318784 / 1024 is 15936.3, and the fraction is dropped. The line is found wherever it stands,
  // while a missing line, a bad number or a unit other than kB gives 0.
  EXPECT_EQ(ParseMemTotalMB("MemTotal:       16318784 kB\nMemFree: 1 kB\n"), 15936);
  EXPECT_EQ(ParseMemTotalMB("MemFree: 1 kB\nMemTotal: 2048 kB\n"), 2);
  EXPECT_EQ(ParseMemTotalMB("MemFree: 1 kB\n"), 0);
  EXPECT_EQ(ParseMemTotalMB("MemTotal: lots kB\n"), 0);
  EXPECT_EQ(ParseMemTotalMB("MemTotal: 2048 MB\n"), 0);
  EXPECT_EQ(ParseMemTotalMB(""), 0);
  EXPECT_GT(ReadSystemMemoryMB(), 0);
}

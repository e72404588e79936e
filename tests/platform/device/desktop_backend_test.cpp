/*
 * Runs the desktop backend against small shell scripts that stand in for the system's address
 * opener. Each test gets its own temporary directory, and the script leaves what it received in a
 * file there. Openers run as separate processes, so a test must wait for them, or step frames
 * until they are reaped, before checking results.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/desktop_backend.h"
#include "platform/device/device_service.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A stand-in opener that writes how many arguments it got, and the first, next to itself.
class DesktopBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogSink::Instance().Clear();
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/bikerace-opener-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    WriteOpener("fake-open", "printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"\n");
    WriteOpener("failing-open", "exit 3\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteOpener(const std::string& name, const std::string& body) {
    const fs::path p = dir_ / name;
    // The temporary stream closes the file at the end of this statement. A script still open for
    // writing could fail to execute with a "text file busy" error.
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
  }
  // Gives an empty string when the script has not written yet, so call it after WaitForAll.
  std::string ArgsSeen() {
    std::ifstream in(dir_ / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};
}  // namespace

TEST_F(DesktopBackendTest, AddressReachesTheOpenerAsOneUninterpretedArgument) {
  World world;
  DeviceService& device = DeviceService::Instance();
  auto backend = std::make_unique<DesktopDeviceBackend>((dir_ / "fake-open").string());
  // Taken before the move; ownership passes to the device but the object stays at the same
  // address.
  DesktopDeviceBackend& desktop = *backend;
  device.SetBackend(std::move(backend));

  const std::string url = "https://example.com/a;b$(touch${IFS}pwned)&c='d'`id`|e";
  EXPECT_EQ(device.OpenURL(url), OpenOutcome::Opened);
  desktop.WaitForAll();
  EXPECT_EQ(ArgsSeen(), "1\n" + url + "\n");
  // A shell that expanded the address would have run touch and left this file in the working
  // directory.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_EQ(device.openedAddresses().size(), 1u);
  EXPECT_EQ(desktop.running(), 0u);
}

TEST_F(DesktopBackendTest, MarketAddressOpensAsTheStoreWebPage) {
  DesktopDeviceBackend desktop((dir_ / "fake-open").string());
  std::string error;
  // The pair is already checked: the address as requested, then the one to launch. Only the second
  // reaches the opener.
  ASSERT_EQ(desktop.Open({"market://details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"}, error),
            OpenOutcome::Opened);
  desktop.WaitForAll();
  EXPECT_EQ(ArgsSeen(), "1\nhttps://play.google.com/store/apps/details?id=a.b\n");
}

TEST_F(DesktopBackendTest, MissingOpenerIsReportedClearlyAndNothingIsRecorded) {
  World world;
  DeviceService& device = DeviceService::Instance();
  device.SetBackend(std::make_unique<DesktopDeviceBackend>("bikerace-no-such-opener"));
  EXPECT_EQ(device.OpenURL("https://example.com/"), OpenOutcome::NoOpener);
  EXPECT_TRUE(LogSink::Instance().Contains("no address opener installed ('bikerace-no-such-opener' not found on PATH)"));
  EXPECT_TRUE(device.openedAddresses().empty());

  // The first opener is a bare name looked up on PATH; this one is a full path to a file that does
  // not exist.
  device.SetBackend(std::make_unique<DesktopDeviceBackend>((dir_ / "absent").string()));
  EXPECT_EQ(device.OpenURL("https://example.com/"), OpenOutcome::NoOpener);
}

TEST_F(DesktopBackendTest, OpenerFailureIsLoggedWhenItIsReaped) {
  World world;
  DeviceService& device = DeviceService::Instance();
  device.SetBackend(std::make_unique<DesktopDeviceBackend>((dir_ / "failing-open").string()));
  // Opened means only that the opener started, as its exit status is known later.
  EXPECT_EQ(device.OpenURL("https://example.com/"), OpenOutcome::Opened);
  // Gives up after 500 rounds of 2 ms, about a second, so a stuck opener fails the test instead of
  // hanging it.
  for (int i = 0; i < 500 && static_cast<DesktopDeviceBackend&>(device.backend()).running() > 0; ++i) {
    world.Frame();  // the frame end reaps finished openers
    usleep(2000);
  }
  EXPECT_EQ(static_cast<DesktopDeviceBackend&>(device.backend()).running(), 0u);
  EXPECT_TRUE(LogSink::Instance().Contains("exited with status 3"));
}

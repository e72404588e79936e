#pragma once
// The desktop: no vibration motor (a vibration is only counted), and addresses opened by the
// desktop's opener program, started directly (no shell) with the address as its one argument.
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/device/device_backend.h"

namespace engine {

class DesktopDeviceBackend : public DeviceBackend {
 public:
  // opener: a program name looked up on PATH, or a path to one.
  explicit DesktopDeviceBackend(std::string opener = "xdg-open");
  ~DesktopDeviceBackend() override;

  void Vibrate() override {}
  OpenOutcome Open(const OpenedAddress& address, std::string& error) override;
  void Poll() override;

  // Waits for every opener started so far (tests; the program's shutdown).
  void WaitForAll();
  size_t running() const { return children_.size(); }

 private:
  std::string opener_;
  std::vector<pid_t> children_;
};

}  // namespace engine

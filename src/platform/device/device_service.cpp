/*
 * Holds the device state of one World and answers questions about the machine. OpenURL runs the
 * address rules, then the backend, and records only addresses the backend reports as opened.
 * Memory size, device name and reachability use a setting when there is one and read the machine
 * otherwise. The constructor and SetBackend both fall back to a recording backend, so the other
 * methods use backend_ without a null check.
 */
#include "platform/device/device_service.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/address_rules.h"

namespace engine {

DeviceService::DeviceService() : backend_(std::make_unique<RecordingDeviceBackend>()) {}
DeviceService::~DeviceService() = default;

DeviceService& DeviceService::Instance() { return World::current().GetService<DeviceService>(); }

// The previous backend is destroyed here, so references obtained from backend() must not be kept
// across this call.
void DeviceService::SetBackend(std::unique_ptr<DeviceBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingDeviceBackend>();
}

void DeviceService::Vibrate() {
  ++vibrations_;
  backend_->Vibrate();
}

OpenOutcome DeviceService::OpenURL(const std::string& url) {
  AddressCheck check = CheckAddress(url, settings_.storeWebPageBase);
  if (!check.accepted) {
    Debug::LogError("Address not opened: " + check.error);
    return OpenOutcome::Refused;
  }
  OpenedAddress address{url, std::move(check.launch)};
  std::string error;
  const OpenOutcome outcome = backend_->Open(address, error);
  if (outcome != OpenOutcome::Opened) {
    Debug::LogError("Address not opened: " + error);
    return outcome;
  }
  // Logged before the move below, which may empty address.launched.
  Debug::Log("Opening " + address.launched);
  opened_.push_back(std::move(address));
  return outcome;
}

void DeviceService::RequestQuit() {
  // Only the first request is logged, until ClearQuitRequest resets the flag.
  if (!quitRequested_) Debug::Log("Application quit requested");
  quitRequested_ = true;
}

int DeviceService::systemMemoryMB() const {
  return settings_.systemMemoryMB ? *settings_.systemMemoryMB : ReadSystemMemoryMB();
}

std::string DeviceService::deviceName() const {
  return settings_.deviceName ? *settings_.deviceName : ReadHostName();
}

NetworkReachability DeviceService::reachability() const {
  // Tested before the cached reading, so an override takes effect at once.
  if (settings_.reachability) return *settings_.reachability;
  const auto now = std::chrono::steady_clock::now();
  // After a read at 0 ms, a call at 400 ms returns the kept answer and one at 1000 ms reads again.
  // The steady clock keeps this right when the wall clock is changed.
  if (!readReachability_ || now - reachabilityReadAt_ >= kReachabilityFresh) {
    readReachability_ = ReachabilityFromInterfaces();
    reachabilityReadAt_ = now;
  }
  return *readReachability_;
}

void DeviceService::OnFrameEnd() { backend_->Poll(); }

// Lines with other keys are skipped; the first MemTotal line decides. "MemTotal: 16384000 kB"
// gives 16384000 / 1024 = 16000, and results too large for an int are capped.
int ParseMemTotalMB(std::string_view meminfo) {
  std::istringstream in{std::string(meminfo)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key, unit;
    long long amount = -1;
    if (!(fields >> key) || key != "MemTotal:") continue;
    if (!(fields >> amount) || amount < 0) return 0;
    fields >> unit;
    if (unit != "kB") return 0;
    const long long mb = amount / 1024;
    return mb > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(mb);
  }
  return 0;
}

int ReadSystemMemoryMB() {
  std::ifstream file("/proc/meminfo");
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    // A result of 0 means the text gave no usable figure, so control falls through to sysconf.
    if (int mb = ParseMemTotalMB(text.str()); mb > 0) return mb;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // The product is formed in long long because bytes overflow an int: 4194304 pages of 4096 bytes
  // give 16384 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024LL));
}

std::string ReadHostName() {
  char name[256] = {};
  // A truncated name may come back unterminated; the zeroed buffer's last byte is withheld from
  // the call to end it.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
  return name;
}

}  // namespace engine

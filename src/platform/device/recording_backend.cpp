/*
 * Keeps vibrations and openings in one list, so their relative order survives, and derives counts
 * and addresses from it on request.
 */
#include "platform/device/device_backend.h"

namespace engine {

const char* OpenOutcomeName(OpenOutcome o) {
  switch (o) {
    case OpenOutcome::Opened: return "opened";
    case OpenOutcome::Refused: return "refused";
    case OpenOutcome::NoOpener: return "no opener";
    case OpenOutcome::Failed: return "failed";
  }
  return "failed";
}

void RecordingDeviceBackend::Vibrate() { events_.push_back({EventKind::Vibration, {}}); }

// Reports Opened every time and leaves the error text untouched.
OpenOutcome RecordingDeviceBackend::Open(const OpenedAddress& address, std::string&) {
  events_.push_back({EventKind::Open, address});
  return OpenOutcome::Opened;
}

// Counts since the last Clear, whereas DeviceService keeps its own total that Clear does not
// reset.
int RecordingDeviceBackend::vibrationCount() const {
  int n = 0;
  for (const Event& e : events_) n += e.kind == EventKind::Vibration;
  return n;
}

std::vector<OpenedAddress> RecordingDeviceBackend::opened() const {
  std::vector<OpenedAddress> out;
  for (const Event& e : events_)
    if (e.kind == EventKind::Open) out.push_back(e.address);
  return out;
}

}  // namespace engine

#pragma once
// What a device does with a vibration and an accepted address. The recording backend
// (tests and headless runs) only remembers them; the desktop backend starts the opener.
#include <string>
#include <vector>

namespace engine {

struct OpenedAddress {
  std::string requested;  // as game code gave it
  std::string launched;   // as handed to the opener (normalised; market addresses as web pages)
};

enum class OpenOutcome { Opened, Refused, NoOpener, Failed };
const char* OpenOutcomeName(OpenOutcome o);

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void Vibrate() = 0;
  // Called with an address that already passed the address rules.
  virtual OpenOutcome Open(const OpenedAddress& address, std::string& error) = 0;
  virtual void Poll() {}  // once a frame: reap finished helper processes
};

// Remembers every vibration and opened address in order; starts nothing.
class RecordingDeviceBackend : public DeviceBackend {
 public:
  enum class EventKind { Vibration, Open };
  struct Event {
    EventKind kind;
    OpenedAddress address;  // for Open
  };

  void Vibrate() override;
  OpenOutcome Open(const OpenedAddress& address, std::string& error) override;

  const std::vector<Event>& events() const { return events_; }
  int vibrationCount() const;
  std::vector<OpenedAddress> opened() const;
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace engine

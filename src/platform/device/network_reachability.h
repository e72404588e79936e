#pragma once
// How the device reaches the internet, as game code asks before it starts a download or an ad.
#include <string_view>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

const char* NetworkReachabilityName(NetworkReachability r);

// One network interface as the reachability rule sees it.
struct InterfaceState {
  std::string_view name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address is assigned
};

// The rule: any non-loopback interface that is up and addressed is a way out; when every such
// interface is a mobile-data link (wwan*, ppp*, rmnet*, ccmni*) the way out is carrier data.
class ReachabilityRule {
 public:
  void Add(const InterfaceState& i);
  NetworkReachability result() const;

 private:
  bool local_ = false;
  bool carrier_ = false;
};

// Reads the machine's interfaces (getifaddrs). An error reading them counts as not reachable.
NetworkReachability ReachabilityFromInterfaces();

}  // namespace engine

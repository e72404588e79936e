/*
 * Works out the connection by reducing the machine's interfaces to two flags.
 * ReachabilityFromInterfaces passes each getifaddrs entry to a ReachabilityRule, which ignores
 * unusable ones and sorts the rest into mobile data or local, with local winning. Nothing is sent,
 * so a reachable answer means an addressed link, not a tested connection.
 */
#include "platform/device/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <string_view>

namespace engine {

const char* NetworkReachabilityName(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

namespace {
bool IsMobileDataLink(std::string_view name) {
  constexpr std::array<std::string_view, 4> kPrefixes = {"wwan", "ppp", "rmnet", "ccmni"};
  for (std::string_view p : kPrefixes)
    if (name.substr(0, p.size()) == p) return true;
  return false;
}
}  // namespace

void ReachabilityRule::Add(const InterfaceState& i) {
  if (!i.up || i.loopback || !i.hasAddress) return;
  if (IsMobileDataLink(i.name))
    carrier_ = true;
  else
    local_ = true;
}

NetworkReachability ReachabilityRule::result() const {
  if (local_) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (carrier_) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

NetworkReachability ReachabilityFromInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  ReachabilityRule rule;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An entry may have no address or one of another family; it then counts as unaddressed and
    // changes nothing.
    const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
    rule.Add({a->ifa_name ? a->ifa_name : "", (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_LOOPBACK) != 0,
              family == AF_INET || family == AF_INET6});
  }
  // The names given to the rule point into this list; the rule keeps only its flags, so freeing it
  // here is fine.
  freeifaddrs(list);
  return rule.result();
}

}  // namespace engine

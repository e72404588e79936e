#pragma once
// Where the cross-promotion feed comes from: the program's --promo-feed address, else the
// "PromoFeedURL" setting, else the feed bundled with the game, served by a loopback server
// of this process (so it arrives through the same web requests as a real server's).
#include <string>

#include "platform/core/service.h"
#include "platform/net/loopback_server.h"

namespace game {

inline constexpr const char* kPromoFeedKey = "PromoFeedURL";

// Set once by the program from its command line; empty clears it.
void SetPromoFeedOverride(std::string url);
std::string PromoFeedAddress();

// Serves assets/promo/ on 127.0.0.1 for the current World: /feed.json, with "{origin}" in it
// replaced by the server's own address, and the files under /icons/. Started on first use,
// stopped with the World.
class BundledPromoServer : public engine::Service {
 public:
  static BundledPromoServer& Instance();
  // The feed's address, starting the server if need be; empty (and an error line) when it
  // cannot start.
  std::string FeedUrl();

 private:
  engine::LoopbackServer server_;
  bool failed_ = false;
};

}  // namespace game

/*
 * Describes the promo feed option for the command tables and applies it: the address is checked
 * first, and only one that passes becomes the override.
 */
#include "app/promo_option.h"

#include "platform/net/web_request_service.h"
#include "services/promo/promo_feed_address.h"

namespace app {

OptionSpec PromoFeedOption() {
  return {"promo-feed", true, "URL", "the cross-promotion feed to show (http or https; default: the bundled one)"};
}

std::optional<std::string> ApplyPromoFeedOption(const ParsedOptions& o) {
  // Without the option the override is left alone.
  if (!o.Has("promo-feed")) return std::nullopt;
  const std::string url = o.Get("promo-feed");
  std::string error;
  if (!engine::IsFetchableAddress(url, error)) return "option '--promo-feed': " + error;
  game::SetPromoFeedOverride(url);
  return std::nullopt;
}

}  // namespace app

#pragma once
// --promo-feed URL: the cross-promotion feed the menus fetch instead of the bundled one.
#include <optional>
#include <string>

#include "app/options.h"

namespace app {

OptionSpec PromoFeedOption();  // a function: command tables are built during static start-up
// Checks the address (http or https) and hands it to the feed fetcher; an error text when bad.
std::optional<std::string> ApplyPromoFeedOption(const ParsedOptions& o);

}  // namespace app

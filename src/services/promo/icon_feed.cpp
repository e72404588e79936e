/*
 * Cuts the feed body into pieces, turns them into entries until one fails, and offers a separate
 * filter for the entries worth showing. Entries read before a failure are kept in the result.
 */
#include "services/promo/icon_feed.h"

#include <algorithm>

namespace game {

IconFeedRead ReadIconFeed(std::string_view body) {
  IconFeedRead read;
  size_t start = 0;
  for (;;) {
    const size_t end = body.find('}', start);
    if (end == std::string_view::npos) {
      read.pieces.push_back(body.substr(start));
      break;
    }
    read.pieces.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  // The body [{"id":1},{"id":2}] gives the pieces [{"id":1 and ,{"id":2 and ], of which the last
  // is skipped. There is at least one piece even for an empty body.
  for (size_t i = 0; i + 1 < read.pieces.size(); ++i) {
    const std::string_view piece = read.pieces[i];
    std::string error;
    std::optional<IconAd> ad;
    if (piece.empty()) {
      error = "nothing before its '}'";
    } else {
      std::string object(piece.substr(1));
      object += '}';
      ad = IconAd::CreateIconFromJSON(object, error);
    }
    if (!ad) {
      read.complete = false;
      read.error = "feed entry " + std::to_string(i) + " is not a JSON object: " + error;
      break;
    }
    read.entries.push_back(std::move(*ad));
  }
  return read;
}

void KeepShowableEntries(std::vector<IconAd>& entries, std::string_view ownAppId) {
  std::erase_if(entries, [&](const IconAd& ad) { return !ad.active || ad.bundle_id == ownAppId; });
}

}  // namespace game

#pragma once
// Reads the cross-promotion feed's body the way the feed is written: a JSON array of flat
// objects, each closed by a "}" that is directly followed by "," or "]". The text is cut at
// every "}"; each piece but the last loses its first character ("[" or ",") and gets its "}"
// back, and is read as one entry. Text after the last "}" is ignored.
#include <string>
#include <string_view>
#include <vector>

#include "services/promo/icon_ad.h"

namespace game {

struct IconFeedRead {
  std::vector<std::string_view> pieces;  // every piece, the last (ignored) one included
  std::vector<IconAd> entries;           // in feed order, up to the first unreadable piece
  bool complete = true;                  // false: a piece could not be read (see error)
  std::string error;
};

// The pieces are views into `body`, which must outlive the result.
IconFeedRead ReadIconFeed(std::string_view body);

// Keeps, in order, the entries that are active and promote an app other than `ownAppId`.
void KeepShowableEntries(std::vector<IconAd>& entries, std::string_view ownAppId);

}  // namespace game

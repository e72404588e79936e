// The cross-promotion feed as the feed fetcher reads it: cut at every "}", each piece read as
// one entry, then filtered; and each promoted app's id made into a store-page query. Any text
// must read or be refused, and what comes out must keep the reader's promises.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "services/promo/icon_feed.h"

namespace {
constexpr std::string_view kOwnId = "com.velko.bikerace";

void Check(bool holds) {
  if (!holds) std::abort();
}

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only unreserved characters and %XX, and decoding it gives the id back.
void CheckEncoding(const std::string& id) {
  const std::string encoded = game::PercentEncode(id);
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      Check(IsUnreserved(encoded[i]));
      decoded += encoded[i];
      continue;
    }
    Check(i + 2 < encoded.size());
    const int hi = HexValue(encoded[i + 1]), lo = HexValue(encoded[i + 2]);
    Check(hi >= 0 && lo >= 0);
    decoded += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  Check(decoded == id);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::IconFeedRead read = game::ReadIconFeed(text);

  size_t braces = 0;
  for (char c : text) braces += c == '}';
  Check(read.pieces.size() == braces + 1);
  Check(read.complete == read.error.empty());
  Check(read.complete ? read.entries.size() == braces : read.entries.size() < braces);
  for (const game::IconAd& ad : read.entries) Check(!ad.ready && !ad.myTexture && !ad.spriteRunTime);

  const size_t before = read.entries.size();
  game::KeepShowableEntries(read.entries, kOwnId);
  Check(read.entries.size() <= before);
  for (const game::IconAd& ad : read.entries) {
    Check(ad.active && ad.bundle_id != kOwnId);
    CheckEncoding(ad.bundle_id);
  }

  // The same text as a whole JSON array of entries (the JSON reader's other way in).
  std::vector<game::IconAd> all;
  std::string error;
  const bool whole = engine::JsonUtility::FromJsonArray(text, all, error);
  Check(whole == error.empty() && (whole || all.empty()));
  return 0;
}

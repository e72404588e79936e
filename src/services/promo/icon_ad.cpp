/*
 * Builds promotion entries from JSON through a table of keys and members, and percent-encodes text
 * for use in an address.
 */
#include "services/promo/icon_ad.h"

namespace game {

const engine::JsonRecord<IconAd>& IconAd::JsonFields() {
  // myTexture, ready and spriteRunTime are left out because they are filled after the icon
  // download, not from the feed.
  static const auto fields = engine::JsonRecord<IconAd>()
                                 .Field("id", &IconAd::id)
                                 .Field("bundle_id", &IconAd::bundle_id)
                                 .Field("image_url", &IconAd::image_url)
                                 .Field("active", &IconAd::active)
                                 .Field("image_link", &IconAd::image_link)
                                 .Field("hit_link", &IconAd::hit_link);
  return fields;
}

std::optional<IconAd> IconAd::CreateIconFromJSON(std::string_view json, std::string& error) {
  IconAd ad;
  if (!engine::JsonUtility::FromJson(json, ad, error)) return std::nullopt;
  return ad;
}

std::string PercentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for values from 0x80 up. A
  // "/" (0x2F) becomes "%2F".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace game

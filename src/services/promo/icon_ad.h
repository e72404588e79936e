#pragma once
// One entry of the cross-promotion feed: the promoted app's store id, its icon's address and,
// once the icon is downloaded, the texture and sprite the icon buttons show.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/json_reader.h"

namespace engine {
class Texture2D;
class Sprite;
}  // namespace engine

namespace game {

struct IconAd {
  int32_t id = 0;
  std::string bundle_id;
  std::string image_url;  // carried, not used
  bool active = false;
  std::string image_link;
  std::string hit_link;  // carried, not used

  std::shared_ptr<engine::Texture2D> myTexture;
  bool ready = false;
  std::shared_ptr<engine::Sprite> spriteRunTime;

  static const engine::JsonRecord<IconAd>& JsonFields();

  // One JSON object into a new entry; nothing, with the reason in `error`, when it is not one.
  static std::optional<IconAd> CreateIconFromJSON(std::string_view json, std::string& error);

  // Opens the promoted app's page in the store (icon_ad_store.cpp).
  void CallIcon() const;
  // The store page address for this entry: the store's page address ending in "?id=", then
  // bundle_id percent-encoded, so no id can reach the host, path or the rest of the query.
  std::string StorePageAddress() const;
};

// Every byte but letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view text);

}  // namespace game

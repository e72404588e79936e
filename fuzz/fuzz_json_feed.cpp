// The cross-promotion feed: the whole body as an array of entries, and each "}"-ended piece
// of it as one entry the way the feed fetcher reads it. Any text must read or be refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/json_reader.h"

namespace {
struct FeedEntry {
  int32_t id = 0;
  std::string bundle_id;
  std::string image_url;
  bool active = false;
  std::string image_link;
  std::string hit_link;
  std::vector<FeedEntry> children;  // nested records and arrays, which the real feed lacks
  std::vector<float> weights;

  static const engine::JsonRecord<FeedEntry>& JsonFields() {
    static const auto fields = engine::JsonRecord<FeedEntry>()
                                   .Field("id", &FeedEntry::id)
                                   .Field("bundle_id", &FeedEntry::bundle_id)
                                   .Field("image_url", &FeedEntry::image_url)
                                   .Field("active", &FeedEntry::active)
                                   .Field("image_link", &FeedEntry::image_link)
                                   .Field("hit_link", &FeedEntry::hit_link)
                                   .Field("children", &FeedEntry::children)
                                   .Field("weights", &FeedEntry::weights);
    return fields;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;

  std::vector<FeedEntry> all;
  if (!engine::JsonUtility::FromJsonArray(text, all, error) && (error.empty() || !all.empty())) std::abort();

  size_t start = 0;
  for (size_t end = text.find('}'); end != std::string_view::npos; end = text.find('}', start)) {
    std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    FeedEntry entry;
    entry.id = -7;
    std::string one(piece.substr(1));
    one += '}';
    error.clear();
    if (!engine::JsonUtility::FromJson(one, entry, error) && (error.empty() || entry.id != -7)) std::abort();
  }
  return 0;
}

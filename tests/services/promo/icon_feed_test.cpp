/*
 * Runs the feed reader, the entry filter and the id encoder on literal input, with no server,
 * scene or frame loop. A read is judged by the pieces cut from the body, the entries parsed from
 * them, whether reading reached the end, and the error text. The last test hands encoded ids on to
 * the device layer's address check, so the two are tested as a pair.
 */
#include <gtest/gtest.h>

#include "platform/device/address_rules.h"
#include "services/promo/icon_feed.h"

using game::IconAd;
using game::ReadIconFeed;

namespace {
std::vector<std::string> Ids(const std::vector<IconAd>& ads) {
  std::vector<std::string> out;
  for (const IconAd& a : ads) out.push_back(a.bundle_id);
  return out;
}
}  // namespace

TEST(IconFeed, ReadsEntriesTheWayTheFeedIsCut) {
  const std::string body =
      R"([{"id":1,"bundle_id":"com.a","image_url":"u","active":true,"image_link":"http://x/a.png","hit_link":"h","extra":5},)"
      R"({"id":2,"bundle_id":"com.b"}] trailing text)";
  const auto read = ReadIconFeed(body);
  ASSERT_TRUE(read.complete) << read.error;
  // Each closing brace ends a piece. Two entries therefore leave a third piece, "] trailing text",
  // which is not read as an entry and does not make the read incomplete.
  EXPECT_EQ(read.pieces.size(), 3u);
  ASSERT_EQ(read.entries.size(), 2u);
  const IconAd& a = read.entries[0];
  EXPECT_EQ(a.id, 1);
  EXPECT_EQ(a.bundle_id, "com.a");
  EXPECT_EQ(a.image_url, "u");
  EXPECT_TRUE(a.active);
  EXPECT_EQ(a.image_link, "http://x/a.png");
  EXPECT_EQ(a.hit_link, "h");
  EXPECT_FALSE(a.ready);
  // Absent keys keep the defaults.
  EXPECT_FALSE(read.entries[1].active);
  EXPECT_EQ(read.entries[1].image_link, "");
}

TEST(IconFeed, EmptyAndMalformedFeeds) {
  struct Case {
    const char* body;
    size_t pieces;
    size_t entries;
    bool complete;
  };
  // In each row the piece count is the number of "}" plus one, and the last piece is never an
  // entry. The "oops" row has three braces and so four pieces: id 1 is kept, the second piece
  // fails, and id 3 is not reached.
  const Case cases[] = {
      {"[]", 1, 0, true},
      {"", 1, 0, true},
      {"no braces at all", 1, 0, true},
      // A bad piece ends the reading; what came before it is kept.
      {R"([{"id":1},{"id":oops},{"id":3}])", 4, 1, false},
      {R"([{"id":"one"}])", 2, 0, false},          // a value of the wrong type
      {R"([{"id":1}}])", 3, 1, false},             // an empty piece between two braces
      {R"([{"a":{"b":1}}])", 3, 0, false},          // nesting cuts an object in two
      {R"([{"id":99999999999}])", 2, 0, false},     // out of a 32-bit range
      {R"({"id":1}])", 2, 0, false},               // no "[": the "{" is the character dropped
  };
  for (const Case& c : cases) {
    const auto read = ReadIconFeed(c.body);
    EXPECT_EQ(read.pieces.size(), c.pieces) << c.body;
    EXPECT_EQ(read.entries.size(), c.entries) << c.body;
    EXPECT_EQ(read.complete, c.complete) << c.body;
    // An error text must come with an incomplete read and only with one.
    EXPECT_EQ(read.error.empty(), c.complete) << c.body << ": " << read.error;
  }
}

TEST(IconFeed, KeepsActiveEntriesOfOtherAppsInOrder) {
  std::vector<IconAd> ads(5);
  const char* ids[] = {"com.one", "com.velko.bikerace", "com.two", "com.three", "com.four"};
  const bool active[] = {true, true, false, true, true};
  for (size_t i = 0; i < ads.size(); ++i) {
    ads[i].bundle_id = ids[i];
    ads[i].active = active[i];
  }
  game::KeepShowableEntries(ads, "com.velko.bikerace");
  // com.three moves from index 3 to index 1, so an index taken before the filter does not hold
  // after it.
  EXPECT_EQ(Ids(ads), (std::vector<std::string>{"com.one", "com.three", "com.four"}));
}

TEST(IconFeed, BundleIdsCannotChangeTheStoreAddress) {
  const std::string base = "https://store.example/apps/details?id=";
  for (const std::string id : {"com.velko.sled", "x&id=com.other", "a/../../evil", "a#frag", "@evil.example", "a b\nc",
                               "%2e%2e", "\xc3\xa9t\xc3\xa9"}) {
    const std::string encoded = game::PercentEncode(id);
    EXPECT_EQ(encoded.find_first_of("&/#@? \n"), std::string::npos) << id;
    const auto check = engine::CheckAddress(base + encoded, base);
    ASSERT_TRUE(check.accepted) << id << ": " << check.error;
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(check.launch.rfind(base, 0), 0u) << check.launch;
  }
  EXPECT_EQ(game::PercentEncode("com.velko_x-1~"), "com.velko_x-1~");
  // The percent sign is encoded as well; otherwise an id holding "%26" would read like an encoded
  // "&".
  EXPECT_EQ(game::PercentEncode("a&b%"), "a%26b%25");
}

/*
 * Reads JSON text into three small record types and checks which members are filled, which keep
 * their value and how errors are worded. JsonFields in each type returns the table that ties a
 * JSON key to a member, and Catalogue nests the other two types to cover records inside records
 * and arrays. The failure cases start from records with known values, so a partly applied read
 * shows up.
 */
#include <gtest/gtest.h>

#include "platform/net/json_reader.h"

using namespace engine;

namespace {
// The shape of one cross-promotion feed entry.
struct FeedEntry {
  int32_t id = 0;
  std::string bundle_id;
  std::string image_url;
  bool active = false;
  std::string image_link;
  std::string hit_link;
  bool ready = false;  // runtime only: not read from JSON

  // The table is built on the first call and shared afterwards. The key strings are what is
  // matched against the JSON, so renaming a member leaves the format alone, while a new member
  // stays unread until it gets a Field entry.
  static const JsonRecord<FeedEntry>& JsonFields() {
    static const auto fields = JsonRecord<FeedEntry>()
                                   .Field("id", &FeedEntry::id)
                                   .Field("bundle_id", &FeedEntry::bundle_id)
                                   .Field("image_url", &FeedEntry::image_url)
                                   .Field("active", &FeedEntry::active)
                                   .Field("image_link", &FeedEntry::image_link)
                                   .Field("hit_link", &FeedEntry::hit_link);
    return fields;
  }
};

struct Owner {
  std::string name;
  static const JsonRecord<Owner>& JsonFields() {
    static const auto fields = JsonRecord<Owner>().Field("name", &Owner::name);
    return fields;
  }
};

struct Catalogue {
  float scale = 1.0f;
  double ratio = 0;
  // Needs 64 bits: the test value 9000000000 is beyond the int32_t maximum of 2147483647.
  int64_t total = 0;
  std::vector<int32_t> scores;
  std::vector<std::string> tags;
  std::vector<FeedEntry> apps;
  Owner owner;
  static const JsonRecord<Catalogue>& JsonFields() {
    static const auto fields = JsonRecord<Catalogue>()
                                   .Field("scale", &Catalogue::scale)
                                   .Field("ratio", &Catalogue::ratio)
                                   .Field("total", &Catalogue::total)
                                   .Field("scores", &Catalogue::scores)
                                   .Field("tags", &Catalogue::tags)
                                   .Field("apps", &Catalogue::apps)
                                   .Field("owner", &Catalogue::owner);
    return fields;
  }
};
}  // namespace

TEST(JsonReader, FillsAFeedEntryByName) {
  FeedEntry e;
  // The JSON says false for this key, so true survives only if unlisted keys are skipped. The
  // unlisted "extra" also shows that a nested value is skipped whole.
  e.ready = true;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(
      R"({"id":1,"bundle_id":"com.other.game","image_url":"u","active":true,"image_link":"http://h/i.png",)"
      R"("hit_link":"h","extra":{"x":[1,2]},"ready":false})",
      e, error))
      << error;
  EXPECT_EQ(e.id, 1);
  EXPECT_EQ(e.bundle_id, "com.other.game");
  EXPECT_EQ(e.image_url, "u");
  EXPECT_TRUE(e.active);
  EXPECT_EQ(e.image_link, "http://h/i.png");
  EXPECT_EQ(e.hit_link, "h");
  EXPECT_TRUE(e.ready);  // not a listed field
}

TEST(JsonReader, AbsentKeysAndNullsKeepDefaults) {
  FeedEntry e;
  std::string error;
  // 3.0 has no fraction and is accepted as the integer 3, while 1.5 is refused in the table of bad
  // input below.
  ASSERT_TRUE(JsonUtility::FromJson(R"({"bundle_id":null,"id":3.0})", e, error)) << error;
  EXPECT_EQ(e.id, 3);
  EXPECT_EQ(e.bundle_id, "");
  EXPECT_FALSE(e.active);
  ASSERT_TRUE(JsonUtility::FromJson("{}", e, error));
}

TEST(JsonReader, ReadsNestedRecordsAndArrays) {
  Catalogue c;
  std::string error;
  // The two apps entries give different keys, so elements of one array need not have the same
  // shape.
  ASSERT_TRUE(JsonUtility::FromJson(
      R"({"scale":0.5,"ratio":2.25,"total":9000000000,"scores":[3,-1],"tags":["a","b"],)"
      R"("apps":[{"id":7,"active":true},{"bundle_id":"x.y"}],"owner":{"name":"Velko"}})",
      c, error))
      << error;
  EXPECT_FLOAT_EQ(c.scale, 0.5f);
  EXPECT_DOUBLE_EQ(c.ratio, 2.25);
  EXPECT_EQ(c.total, 9000000000LL);
  EXPECT_EQ(c.scores, (std::vector<int32_t>{3, -1}));
  EXPECT_EQ(c.tags, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(c.apps.size(), 2u);
  EXPECT_EQ(c.apps[0].id, 7);
  EXPECT_TRUE(c.apps[0].active);
  EXPECT_EQ(c.apps[1].bundle_id, "x.y");
  EXPECT_EQ(c.owner.name, "Velko");
}

TEST(JsonReader, ReadsAWholeFeedArray) {
  // Starts with one entry, so appending instead of replacing would give a size of 3, and the empty
  // array below would not clear it.
  std::vector<FeedEntry> feed{FeedEntry{}};
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJsonArray(R"([{"id":1,"active":true},{"id":2,"active":false}])", feed, error)) << error;
  ASSERT_EQ(feed.size(), 2u);
  EXPECT_EQ(feed[1].id, 2);
  ASSERT_TRUE(JsonUtility::FromJsonArray("[]", feed, error));
  EXPECT_TRUE(feed.empty());
}

TEST(JsonReader, BadInputIsReportedAndLeavesTheRecordAsItWas) {
  enum Target { Entry, Cat };
  struct Case {
    Target target;
    std::string text;
    const char* reason;
  };
  // Each reason is a piece of the message, which spells out the path to the bad value with indexes
  // from zero: in the second apps entry it reads "field 'apps': [1]: field 'id'". The bracket case
  // is one level deeper than kMaxJsonDepth, and \xff\xfe is not valid UTF-8.
  const Case cases[] = {
      {Entry, "", "malformed JSON"},
      {Entry, R"({"id":1,)", "malformed JSON"},
      {Entry, R"({"id":1} trailing)", "malformed JSON"},
      {Entry, R"({"id":1}})", "malformed JSON"},
      {Entry, "{\"bundle_id\":\"\xff\xfe\"}", "malformed JSON"},
      {Entry, "[1]", "expected an object, found an array"},
      {Entry, "\"text\"", "expected an object, found a string"},
      {Entry, R"({"id":"1"})", "field 'id': expected an integer, found a string"},
      {Entry, R"({"id":1.5})", "field 'id': expected an integer, found a decimal number"},
      {Entry, R"({"id":3000000000})", "field 'id': integer out of range"},
      {Entry, R"({"id":-3000000000})", "field 'id': integer out of range"},
      {Entry, R"({"active":1})", "field 'active': expected true or false"},
      {Entry, R"({"bundle_id":5})", "field 'bundle_id': expected a string"},
      {Entry, std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), "nested deeper"},
      {Cat, R"({"scale":1e300})", "field 'scale': number out of range"},
      {Cat, R"({"scores":[1,"2"]})", "field 'scores': [1]: expected an integer"},
      {Cat, R"({"apps":[{"id":1},{"id":true}]})", "field 'apps': [1]: field 'id': expected an integer"},
      {Cat, R"({"apps":{"id":1}})", "field 'apps': expected an array, found an object"},
      // The good field before the bad one is not kept either.
      {Cat, R"({"scale":2,"owner":"me"})", "field 'owner': expected an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    if (c.target == Entry) {
      FeedEntry e;
      // Some of the bad texts hold a good id of 1 before the point where they break, so 42
      // survives only if nothing is stored until the whole text has been read.
      e.id = 42;
      e.bundle_id = "kept";
      EXPECT_FALSE(JsonUtility::FromJson(c.text, e, error)) << c.text;
      EXPECT_EQ(e.id, 42) << c.text;
      EXPECT_EQ(e.bundle_id, "kept") << c.text;
    } else {
      Catalogue cat;
      cat.scale = 7;
      // Three entries, a count that a half-read apps array of one or two elements would change.
      cat.apps.resize(3);
      EXPECT_FALSE(JsonUtility::FromJson(c.text, cat, error)) << c.text;
      EXPECT_EQ(cat.scale, 7) << c.text;
      EXPECT_EQ(cat.apps.size(), 3u) << c.text;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(JsonReader, DeepNestingInsideStringsIsOnlyText) {
  FeedEntry e;
  std::string error;
  const std::string brackets(500, '[');
  // The joined text holds the 500 brackets, an escaped quote, a brace and then the real closing
  // quote. If the escaped quote were taken for the end of the string, the brace after it would
  // count as nesting.
  ASSERT_TRUE(JsonUtility::FromJson(R"({"hit_link":")" + brackets + R"(\"{"})", e, error)) << error;
  EXPECT_EQ(e.hit_link, brackets + "\"{");
}

/*
 * Checks the JSON reader and writer for worlds, layouts and levels, and the check that ties them
 * together into a set. Good data is written and read back, then compared. For bad data, a good
 * document is written, parsed as plain JSON, damaged in one place and handed to the reader, which
 * must fail with a message naming the place. References between a level, its track and the track's
 * course are tested separately on a set built in memory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenes/track_json.h"
#include "track_fixtures.h"

namespace game {
namespace {

using nlohmann::json;

// Course points may come back up to 0.006 off, but terrain heights must match exactly. The
// fixture's heights are multiples of 0.5, which a float holds without rounding.
TEST(TrackJson, WorldSurvivesAWriteAndARead) {
  TrackWorld w = testing::SmallWorld();
  TrackWorld back;
  std::string error;
  ASSERT_TRUE(ParseTrackWorld(WriteTrackWorld(w), back, error)) << error;
  ASSERT_EQ(back.courses.size(), 1u);
  ASSERT_EQ(back.courses[0].points.size(), w.courses[0].points.size());
  EXPECT_NEAR(back.courses[0].points[7].position.x, w.courses[0].points[7].position.x, 0.006);
  EXPECT_NEAR(back.courses[0].points[7].position.z, w.courses[0].points[7].position.z, 0.006);
  EXPECT_EQ(back.courses[0].roadVolumes[0].kind, "roads");
  EXPECT_EQ(back.routes[0].waypoints.size(), 20u);
  // The fixture gives waypoint i a yaw of 90 + 3i, so waypoint 3 has 99.
  EXPECT_NEAR(back.routes[0].waypoints[3].yaw, 99.0f, 1e-4);
  EXPECT_EQ(back.brakeZones[0].zones[0].speed, 95);
  EXPECT_EQ(back.terrain.heights, w.terrain.heights);
  EXPECT_EQ(back.aiStarts.size(), 18u);
}

TEST(TrackJson, LayoutAndLevelsSurviveAWriteAndARead) {
  TrackLayout t;
  t.name = "track1";
  t.course = "ring";
  t.theme = "meadow";
  t.mapCamera = {{1, 500, 2}, 45, 300};
  t.obstacles.push_back({"haybale", {3, 4, 5}, 10, {2, 1, 1}});
  t.gameover.push_back({"water", {6, -2, 7}, 0, {40, 1, 40}});
  TrackLayout back;
  std::string error;
  ASSERT_TRUE(ParseTrackLayout(WriteTrackLayout(t), back, error)) << error;
  EXPECT_EQ(back.name, "track1");
  EXPECT_EQ(back.mapCamera.orthographicSize, 300);
  EXPECT_EQ(back.obstacles[0].kind, "haybale");
  // An empty list has to come back empty and must not make the reader refuse the layout.
  EXPECT_TRUE(back.scenery.empty());

  // A list holding just level 3 is accepted, so the reader doesn't require numbering to start at
  // 0.
  TrackLevel l;
  l.level = 3;
  l.track = "track1";
  l.finish = {"finish", {-1137, 61.9f, 371.4f}, 95.48f, {20, 10, 6}};
  l.checkpoints.push_back({"P1", {1, 2, 3}, 0, {20, 10, 8}});
  std::vector<TrackLevel> levels;
  ASSERT_TRUE(ParseTrackLevels(WriteTrackLevels({l}), levels, error)) << error;
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_FLOAT_EQ(levels[0].finish.position.y, 61.9f);
  EXPECT_FLOAT_EQ(levels[0].finish.yaw, 95.48f);
}

// Each case damages a good world file in one place; the reader must refuse it and say where.
struct Damage {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything; each works only
  // on the document it is given.
  void (*apply)(json&);
  const char* expected;  // a fragment of the message
};

// The edits and the expected paths rely on the contents of SmallWorld: one course, one route, one
// brake zone group and 9 x 9 = 81 heights. Changing that fixture can break cases here. For a
// repeated centre point the message names the first of the pair (3, when 4 is made a copy of it),
// while for a duplicate name it names the later entry. The huge terrain asks for 90000 x 90000 =
// 8.1 billion heights, more than 32 bits can count, and must be refused for its size.
const Damage kWorldDamage[] = {
    {"wrong format", [](json& j) { j["format"] = "bikerace-track"; }, "format: expected \"bikerace-world\""},
    {"newer version", [](json& j) { j["version"] = 2; }, "unsupported version 2"},
    {"no terrain", [](json& j) { j.erase("terrain"); }, "missing \"terrain\""},
    {"heights short", [](json& j) { j["terrain"]["heights"].erase(0); }, "terrain.heights: expected columns*rows = 81"},
    {"huge terrain", [](json& j) { j["terrain"]["columns"] = 90000; j["terrain"]["rows"] = 90000; }, "terrain too large"},
    {"text height", [](json& j) { j["terrain"]["heights"][5] = "high"; }, "terrain.heights[5]: expected a number"},
    {"short point", [](json& j) { j["courses"][0]["points"][17] = json::array({1, 2, 3}); },
     "courses[0].points[17]: expected [x, y, z, width, bank]"},
    {"zero width", [](json& j) { j["courses"][0]["points"][2][3] = 0; }, "courses[0].points[2][3]: number out of range"},
    {"two points", [](json& j) { j["courses"][0]["points"] = json::array({json::array({0, 0, 0, 10, 0}), json::array({5, 0, 0, 10, 0})}); },
     "expected at least 3 entries"},
    {"repeated point", [](json& j) { j["courses"][0]["points"][4] = j["courses"][0]["points"][3]; },
     "courses[0].points[3]: two centre points at the same place"},
    {"far away", [](json& j) { j["courses"][0]["points"][0][0] = 1e9; }, "number out of range"},
    {"unknown course", [](json& j) { j["routes"][0]["course"] = "nowhere"; }, "routes[0].course: no course named \"nowhere\""},
    {"duplicate route", [](json& j) { j["routes"].push_back(j["routes"][0]); }, "routes[1].name: duplicate name"},
    {"bad waypoint", [](json& j) { j["routes"][0]["waypoints"][2] = json::object(); }, "routes[0].waypoints[2]: expected [x, y, z, yaw]"},
    {"flat box", [](json& j) { j["brakeZones"][0]["zones"][0]["size"] = json::array({1, 0, 1}); }, "sizes must be above 0"},
    {"zone without speed", [](json& j) { j["brakeZones"][0]["zones"][0].erase("speed"); }, "brakeZones[0].zones[0]: missing \"speed\""},
    {"start not a list", [](json& j) { j["aiStarts"] = 3; }, "aiStarts: expected a list"},
    {"start yaw text", [](json& j) { j["playerStarts"][1]["yaw"] = "north"; }, "playerStarts[1].yaw: expected a number"},
    {"not an object", [](json& j) { j = json::array(); }, "expected an object"},
};

class TrackJsonDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(TrackJsonDamage, IsRefusedWithItsPlace) {
  // Written and parsed anew for each case, so one case's damage never reaches another.
  json doc = json::parse(WriteTrackWorld(testing::SmallWorld()));
  GetParam().apply(doc);
  TrackWorld out;
  out.courses.push_back(testing::CircleCourse());  // must be left untouched
  std::string error;
  EXPECT_FALSE(ParseTrackWorld(doc.dump(), out, error));
  // Only a fragment is looked for, which lets a case state the place, the reason or both without
  // fixing the whole message.
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_EQ(out.courses.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(World, TrackJsonDamage, ::testing::ValuesIn(kWorldDamage),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "wrong
                           // format" becomes "wrong_format". They must also be unique, so two
                           // cases can't differ in punctuation alone.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           // The cast above matters because isalnum is undefined for negative
                           // values, which a plain char can have.
                           return n;
                         });

TEST(TrackJson, TextThatIsNotJsonIsRefused) {
  TrackWorld w;
  std::string error;
  // Covers no text, documents cut off early, bytes that aren't valid UTF-8, brackets never closed
  // and a misspelt literal. Each must come back as an ordinary failure with a message.
  for (const char* text : {"", "{", "{\"format\": \"bikerace-world\",", "\xff\xfe", "[[[[[[[[[[", "nul"}) {
    EXPECT_FALSE(ParseTrackWorld(text, w, error)) << text;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  }
}

TEST(TrackJson, LevelsAreCheckedToo) {
  TrackLevel l;
  l.level = 2;
  l.track = "track3";
  l.finish = {"finish", {0, 0, 0}, 0, {20, 10, 6}};
  l.checkpoints.push_back({"P1", {1, 2, 3}, 0, {20, 10, 8}});
  // The same level goes in twice, and the message must point at the second entry, index 1, where
  // the clash is found.
  json doc = json::parse(WriteTrackLevels({l, l}));
  std::vector<TrackLevel> out;
  std::string error;
  EXPECT_FALSE(ParseTrackLevels(doc.dump(), out, error));
  EXPECT_NE(error.find("levels[1].level: level 2 listed twice"), std::string::npos) << error;

  // The document is rebuilt from one good level before each edit, so the new damage is the only
  // thing left to complain about.
  doc = json::parse(WriteTrackLevels({l}));
  doc["levels"][0]["checkpoints"] = json::array();
  EXPECT_FALSE(ParseTrackLevels(doc.dump(), out, error));
  EXPECT_NE(error.find("at least one checkpoint"), std::string::npos) << error;

  doc = json::parse(WriteTrackLevels({l}));
  // 1.5 is a valid JSON number, so this gets past a check for numbers alone and needs the one for
  // whole numbers.
  doc["levels"][0]["level"] = 1.5;
  EXPECT_FALSE(ParseTrackLevels(doc.dump(), out, error));
  EXPECT_NE(error.find("levels[0].level: expected a whole number"), std::string::npos) << error;
}

// Each step breaks one reference, and the broken value is put back before the next, so every
// message has a single cause. The messages are compared whole here, so rewording one means
// changing this test.
TEST(TrackJson, SetChecksReferencesBetweenFiles) {
  TrackSet set;
  set.world = testing::SmallWorld();
  TrackLayout t;
  t.name = "track1";
  t.course = "ring";
  set.tracks.push_back(t);
  TrackLevel l;
  l.level = 0;
  l.track = "track1";
  set.levels.push_back(l);
  std::string error;
  // This level has no checkpoints and still passes: that rule is enforced when levels are parsed,
  // and this check concerns names that refer to each other.
  EXPECT_TRUE(ValidateTrackSet(set, error)) << error;

  set.levels[0].track = "track9";
  EXPECT_FALSE(ValidateTrackSet(set, error));
  EXPECT_EQ(error, "level 0: no track named \"track9\"");
  set.levels[0].track = "track1";
  set.tracks[0].course = "oval";
  EXPECT_FALSE(ValidateTrackSet(set, error));
  EXPECT_EQ(error, "track \"track1\": no course named \"oval\"");
  set.tracks[0].course = "ring";
  // The second copy is valid in itself; only the repeated name makes the set wrong, since levels
  // refer to tracks by name.
  set.tracks.push_back(t);
  EXPECT_FALSE(ValidateTrackSet(set, error));
  EXPECT_EQ(error, "track \"track1\" defined twice");
}

}  // namespace
}  // namespace game

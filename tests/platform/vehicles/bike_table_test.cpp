// The bikes' table: the file the game ships is read whole, a damaged one is refused with a
// message, and the four bikes really ride as their entries say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/bike_table.h"
#include "vehicle_fixture.h"

namespace engine::testing {
namespace {

TEST(BikeTable, TheShippedTableHasFourBikesEachWithItsOwnStrength) {
  const BikeTable& table = Bikes();
  ASSERT_EQ(table.bikes.size(), 4u);
  auto best = [&](auto key) {
    return std::max_element(table.bikes.begin(), table.bikes.end(),
                            [&](const BikeSpec& a, const BikeSpec& b) { return key(a) < key(b); }) -
           table.bikes.begin() + 1;
  };
  EXPECT_EQ(best([](const BikeSpec& b) { return b.power / b.mass; }), 2);      // Sprinter: acceleration
  EXPECT_EQ(best([](const BikeSpec& b) { return -b.turnRadius; }), 3);         // Scrambler: handling
  EXPECT_EQ(best([](const BikeSpec& b) { return b.kickReach; }), 3);           //   and kick reach
  EXPECT_EQ(best([](const BikeSpec& b) { return b.topSpeed; }), 4);            // Arrow: top speed
  EXPECT_EQ(&table.Bike(0), &table.Bike(1));  // out of range: the first bike
  EXPECT_EQ(&table.Bike(5), &table.Bike(1));
}

TEST(BikeTable, ADamagedTableIsRefusedSayingWhy) {
  const std::string good =
      R"({"mass":200,"top_speed":200,"power":2400,"power_curve":[[0,1],[1,0]],"grip":25,"cornering":26,)"
      R"("braking":3200,"lean_rate":8,"turn_radius":4.5,"kick_reach":0.9})";
  struct Case {
    std::string json;
    std::string says;
  };
  std::string noMass = good;
  noMass.replace(noMass.find("\"mass\":200,"), 11, "");
  std::string zeroGrip = good;
  zeroGrip.replace(zeroGrip.find("\"grip\":25"), 9, "\"grip\":0");
  std::string falling = good;
  falling.replace(falling.find("[[0,1],[1,0]]"), 13, "[[0.5,1],[0.2,0]]");
  for (const Case& c : {Case{"not json", "not a JSON object"}, Case{"{\"bikes\":[]}", "\"bikes\""},
                        Case{"{\"bikes\":[" + noMass + "]}", "bike 1: \"mass\""},
                        Case{"{\"bikes\":[" + good + "," + zeroGrip + "]}", "bike 2: \"grip\""},
                        Case{"{\"bikes\":[" + falling + "]}", "power_curve"}}) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(ParseBikeTable(c.json, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  auto table = ParseBikeTable("{\"bikes\":[" + good + "]}", error);
  ASSERT_TRUE(table) << error;
  EXPECT_FLOAT_EQ(PowerCurveAt(table->bikes[0].powerCurve, 0.25f), 0.75f);
  EXPECT_FLOAT_EQ(PowerCurveAt(table->bikes[0].powerCurve, 1.0f), 0.0f);
}

struct RideFigures {
  float zeroTo100 = -1;  // seconds
  float topSpeed = 0;    // km/h
};

class BikeTableRide : public VehicleTest {
 protected:
  // Full throttle from standing on flat ground, as long as it takes to reach top speed.
  RideFigures Ride(const BikeSpec& spec) {
    BikeController* bike = nullptr;
    Build([&] {
      Ground(8000);  // long enough for 35 s at full speed
      GameObject& o = BikeBody("Bike");
      bike = &o.AddComponent<BikeController>();
      ApplyBikeSpec(spec, *bike);
    });
    Seconds(0.5f);  // settled on its springs
    bike->throttle = 1;
    RideFigures run;
    for (int frame = 1; frame <= 60 * 35; ++frame) {
      Frames(1);
      const float t = frame / 60.0f;
      if (run.zeroTo100 < 0 && bike->speed() >= 100) run.zeroTo100 = t;
      run.topSpeed = std::max(run.topSpeed, bike->speed());
    }
    return run;
  }
};

// The measured figures follow the table: the fastest bike on paper is the fastest on the
// road, the one with the most power for its mass the quickest to 100, and each reaches
// close to its listed top speed.
TEST_F(BikeTableRide, TopSpeedAndAccelerationDifferAsTheTableSays) {
  const BikeTable& table = Bikes();
  std::vector<RideFigures> runs;
  for (const BikeSpec& spec : table.bikes) {
    runs.push_back(Ride(spec));
    std::printf("%-10s 0-100 km/h %.2f s, top speed %.1f km/h (listed %.0f)\n", spec.name.c_str(),
                runs.back().zeroTo100, runs.back().topSpeed, spec.topSpeed);
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(table.bikes[i].name);
    EXPECT_GT(runs[i].zeroTo100, 0);
    EXPECT_GT(runs[i].topSpeed, table.bikes[i].topSpeed * 0.9f);
    EXPECT_LT(runs[i].topSpeed, table.bikes[i].topSpeed * 1.01f);
    for (size_t j = 0; j < runs.size(); ++j) {
      if (table.bikes[i].topSpeed > table.bikes[j].topSpeed + 5) {
        EXPECT_GT(runs[i].topSpeed, runs[j].topSpeed + 3);
      }
    }
  }
  const RideFigures& sprinter = runs[1];
  for (size_t i : {0u, 2u, 3u}) EXPECT_LT(sprinter.zeroTo100, runs[i].zeroTo100 - 0.2f) << table.bikes[i].name;
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks the text a finished race report turns into, character for character: field order,
 * rounding of times and the null for a missing place.
 */
#include <gtest/gtest.h>

#include "app/autoplay_report.h"

namespace app {
namespace {

TEST(AutoplayReport, OneJsonObjectWithTheFieldsInOrder) {
  RaceReport r;
  r.level = 7;
  r.bike = 2;
  r.laps = 2;
  r.result = "win";
  r.place = 1;
  r.simSeconds = 194.38333333;
  r.wallSeconds = 7.5694;
  r.coins = 300;
  r.levelAt = 8;
  r.overtakes = 11;
  r.kicksGiven = 2;
  r.kicksTaken = 3;
  // saved is not set above, so the true here is its default; 194.38333333 rounds to 194.383 and
  // 7.5694 to 7.569.
  EXPECT_EQ(ReportJson(r),
            R"({"level":7,"bike":2,"laps":2,"result":"win","place":1,"sim_seconds":194.383,"wall_seconds":7.569,)"
            R"("coins":300,"levelAt":8,"saved":true,"overtakes":11,"kicks_given":2,"kicks_taken":3})");
  r.saved = false;
  EXPECT_NE(ReportJson(r).find(R"("levelAt":8,"saved":false,)"), std::string::npos);
  r.result = "none";
  r.place.reset();
  r.simSeconds = 600;
  EXPECT_NE(ReportJson(r).find(R"("result":"none","place":null,"sim_seconds":600.0,)"), std::string::npos);
}

}  // namespace
}  // namespace app

#pragma once
// The line the autoplay prints for each race: one JSON object,
//   {"level":N,"bike":N,"laps":N,"result":"win"|"loss"|"none","place":N|null,
//    "sim_seconds":X,"wall_seconds":X,"coins":N,"levelAt":N,"saved":true|false}
#include <optional>
#include <string>

namespace app {

struct RaceReport {
  int level = 0;
  int bike = 1;
  int laps = 0;                // laps of the race
  std::string result = "none"; // "win", "loss", or "none" when time ran out undecided
  std::optional<int> place;    // the player's finishing place; none without a finish
  double simSeconds = 0;       // game time from the start step to the decision
  double wallSeconds = 0;      // real time the race took to run here
  int coins = 0;               // "Coins" once the result is shown
  int levelAt = 0;             // "levelAt" then
  bool saved = true;           // whether those values are on disk (false: the store cannot write)
};

std::string ReportJson(const RaceReport& report);

}  // namespace app

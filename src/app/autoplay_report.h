#pragma once
// The line the autoplay prints for each race: one JSON object,
//   {"level":N,"bike":N,"laps":N,"result":"win"|"loss"|"none","place":N|null,
//    "sim_seconds":X,"wall_seconds":X,"coins":N,"levelAt":N,"saved":true|false,
//    "overtakes":N,"kicks_given":N,"kicks_taken":N}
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
  int overtakes = 0;           // changes of place between any two riders during the race
  int kicksGiven = 0;          // the player's kicks that threw a rival off
  int kicksTaken = 0;          // rivals' kicks that threw the player off
};

std::string ReportJson(const RaceReport& report);
// The race's fights (overtakes, kicks given and taken) as the race scene counted them.
void FillRaceTally(RaceReport& report);

}  // namespace app

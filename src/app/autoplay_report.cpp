/*
 * Turns one race's figures into a single line of JSON; FillRaceTally has to copy the race scene's
 * fight counts into the report before ReportJson runs, or they go out as the report already holds
 * them.
 */
#include "app/autoplay_report.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "riders/race_tally.h"

namespace app {

std::string ReportJson(const RaceReport& r) {
  // Milliseconds are plenty; the shorter numbers keep the line readable.
  auto ms = [](double s) { return std::round(s * 1000.0) / 1000.0; };
  // The ordered kind keeps the keys as they are added here; plain json would sort them by name.
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["bike"] = r.bike;
  j["laps"] = r.laps;
  j["result"] = r.result;
  j["place"] = r.place ? nlohmann::ordered_json(*r.place) : nlohmann::ordered_json(nullptr);
  j["sim_seconds"] = ms(r.simSeconds);
  j["wall_seconds"] = ms(r.wallSeconds);
  j["coins"] = r.coins;
  j["levelAt"] = r.levelAt;
  j["saved"] = r.saved;
  j["overtakes"] = r.overtakes;
  j["kicks_given"] = r.kicksGiven;
  j["kicks_taken"] = r.kicksTaken;
  return j.dump();
}

void FillRaceTally(RaceReport& r) {
  const game::RaceTally& tally = game::RaceTally::Current();
  r.overtakes = tally.overtakes;
  r.kicksGiven = tally.kicksGiven;
  r.kicksTaken = tally.kicksTaken;
}

}  // namespace app

/*
 * Draws a torque change once at the start, then polls the lap counter and asks for the stop in
 * every frame in which it reads 1.
 */
#include "race/raceend.h"

#include "platform/core/random.h"
#include "race/vehicle_links.h"

namespace game {

const engine::ClassInfo& raceend::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<raceend>("raceend").Field("mult", &raceend::mult).Field("meh", &raceend::meh));
  return info;
}

void raceend::Start() {
  mult = engine::Random::Range(5, 25);
  meh = engine::Random::Range(1, 3);
  // With mult 12 and meh 2 the torque rises by 188; with meh 1 it rises by 212.
  vehicle_links::TuneRivalEngine(gameObject(), meh == 2 ? -mult : mult);
}

void raceend::Update() {
  std::optional<int> lap = vehicle_links::AILap(gameObject());
  if (lap && *lap == 1) vehicle_links::StopRivalEngine(gameObject());
}

}  // namespace game

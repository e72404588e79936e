/*
 * Redraws the five bars and the title when the garage shows another bike. Update compares
 * garage->ShownBike() with shown_, and on a change FillOf scales each StatOf value between the
 * table's lowest and highest.
 */
#include "menus/bike_stat_bars.h"

#include <algorithm>
#include <string>

#include "menus/garagescript.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/bike_table.h"

namespace game {

const engine::ClassInfo& BikeStatBars::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<BikeStatBars>("BikeStatBars")
                                            .Field("garage", &BikeStatBars::garage)
                                            .Field("title", &BikeStatBars::title)
                                            .Property("shown", [](const BikeStatBars& b) { return std::to_string(b.shown_); });
  return info;
}

// The divisors are floored, so a zero mass or turn radius cannot divide by zero; an index outside
// 0 to 3 gives kickReach.
float BikeStatBars::StatOf(const engine::BikeSpec& bike, int stat) {
  switch (stat) {
    case 0: return bike.topSpeed;
    case 1: return bike.power / std::max(bike.mass, 1.0f);
    case 2: return bike.cornering / std::max(bike.turnRadius, 0.1f);
    case 3: return bike.braking / std::max(bike.mass, 1.0f);
    default: return bike.kickReach;
  }
}

float BikeStatBars::FillOf(const engine::BikeTable& table, int bike, int stat) {
  if (table.bikes.empty()) return 0.25f;
  float lo = StatOf(table.bikes.front(), stat), hi = lo;
  for (const engine::BikeSpec& b : table.bikes) {
    lo = std::min(lo, StatOf(b, stat));
    hi = std::max(hi, StatOf(b, stat));
  }
  const float v = StatOf(table.Bike(bike), stat);
  // With values 10, 20, 30 and 40, the 20 fills 0.25 + 0.75 * 10 / 30 = 0.5. When all are equal
  // the bar takes the middle, 0.625, instead of dividing by zero.
  return hi - lo < 1e-6f ? 0.625f : 0.25f + 0.75f * (v - lo) / (hi - lo);
}

void BikeStatBars::Update() {
  if (!garage) return;
  const int shown = garage->ShownBike();
  // While no bike is shown (0) the last drawing stays; shown_ starts at -1, so the first bike is
  // drawn.
  if (shown == shown_ || shown == 0) return;
  shown_ = shown;
  const engine::BikeTable& table = engine::Bikes();
  for (int i = 0; i < kStats; ++i)
    if (bars[static_cast<size_t>(i)]) bars[static_cast<size_t>(i)]->SetFillAmount(FillOf(table, shown, i));
  if (title) {
    const engine::BikeSpec& bike = table.Bike(shown);
    title->text = bike.name + "  -  " + bike.strength;
  }
}

}  // namespace game

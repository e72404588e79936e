/*
 * Counts changes of place by projecting each rider onto a closed loop of waypoints and comparing
 * the distances covered, pair by pair. FixedUpdate drives it while the race runs: it prepares the
 * route once, brings each rider's progress up to date through AlongRoute, then adds any change of
 * order to the shared RaceTally. Until Prepare finds a usable route, each look tries again and
 * counts nothing.
 */
#include "riders/race_tally.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "race/play.h"

namespace game {

using engine::Vector3;

RaceTally& RaceTally::Current() {
  // One tally lives as long as the program and so outlasts a scene, which is why the counter's
  // Start has to clear it.
  static RaceTally tally;
  return tally;
}

const engine::ClassInfo& OvertakeCounter::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<OvertakeCounter>("OvertakeCounter")
                                            .Field("route", &OvertakeCounter::route)
                                            .Field("margin", &OvertakeCounter::margin)
                                            .Field("everySteps", &OvertakeCounter::everySteps)
                                            .Property("overtakes", [](const OvertakeCounter&) {
                                              return std::to_string(RaceTally::Current().overtakes);
                                            });
  return info;
}

void OvertakeCounter::Start() { RaceTally::Reset(); }

bool OvertakeCounter::Racing() const {
  const GameManager& gm = GameManager::Instance();
  return play::playScript && play::playScript->levelStarted && !gm.game_over && !gm.level_completed;
}

bool OvertakeCounter::Prepare() {
  if (riders.empty() && play::playScript) {
    riders.push_back(play::playScript->myBike);
    for (engine::GameObject* rival : play::playScript->aiBikes) riders.push_back(rival);
  }
  if (!route)
    for (engine::GameObject* r : riders)
      if (auto* ai = r ? r->GetComponent<engine::AIVehicleController>() : nullptr; ai && ai->route) {
        route = ai->route;
        break;
      }
  path_ = route ? route->GetComponent<engine::WaypointContainer>() : nullptr;
  if (!path_ || path_->count() < 2) return false;
  const int n = path_->count();
  legStart_.assign(static_cast<size_t>(n), 0.0f);
  length_ = 0;
  for (int i = 0; i < n; ++i) {
    legStart_[static_cast<size_t>(i)] = length_;
    // The last leg closes the loop back to the first waypoint. Legs of 40, 30 and 50 m give starts
    // of 0, 40 and 70 and a lap of 120.
    length_ += (path_->PositionOf((i + 1) % n) - path_->PositionOf(i)).magnitude();
  }
  leg_.assign(riders.size(), -1);
  progress_.assign(riders.size(), 0.0f);
  ahead_.assign(riders.size() * riders.size(), 0);
  // The lap length is the divisor in FixedUpdate's fmod calls, so a route whose points all
  // coincide must be refused here.
  return length_ > 1.0f;
}

float OvertakeCounter::AlongRoute(size_t rider) {
  const Vector3 at = riders[rider]->transform().position();
  const int n = path_->count();
  // Near the leg it was on, unless it has never been seen (or was put back somewhere else).
  const int last = leg_[rider];
  // Looks at nine legs, from three behind to five ahead, so that another stretch of road passing
  // nearby is less likely to claim the rider. With n = 10 and last = 1, k runs from -2 to 6, which
  // wraps to legs 8, 9 and 0 to 6.
  const int from = last < 0 ? 0 : last - 3, to = last < 0 ? n : last + 6;
  float best = 1e30f, along = 0;
  int bestLeg = last < 0 ? 0 : last;
  for (int k = from; k < to; ++k) {
    const int i = ((k % n) + n) % n;
    const Vector3 a = path_->PositionOf(i), b = path_->PositionOf((i + 1) % n);
    const Vector3 ab = b - a;
    // The floor keeps two waypoints at the same spot from causing a division by zero.
    const float len2 = std::max(ab.sqrMagnitude(), 1e-6f);
    const float t = std::clamp(Vector3::Dot(at - a, ab) / len2, 0.0f, 1.0f);
    const float d = (a + ab * t - at).sqrMagnitude();
    if (d < best) best = d, bestLeg = i, along = legStart_[static_cast<size_t>(i)] + std::sqrt(len2) * t;
  }
  if (last >= 0 && best > 60.0f * 60.0f) {  // far from where it was (a reset): look everywhere
    // Clearing the leg makes the second call search the whole loop, and as its `last` is negative
    // it cannot recurse again.
    leg_[rider] = -1;
    return AlongRoute(rider);
  }
  leg_[rider] = bestLeg;
  return along;
}

void OvertakeCounter::FixedUpdate() {
  if (!Racing()) return;
  if (++step_ % std::max(everySteps, 1) != 0) return;
  if (!started_) {
    if (!Prepare()) return;
    started_ = true;
    // Everyone starts on the same lap: a rider on the far side of the route's seam is behind
    // the first rider, not almost a lap ahead.
    for (size_t i = 0; i < riders.size(); ++i) {
      if (!riders[i]) continue;
      float s = AlongRoute(i);
      if (i > 0 && riders[0]) {
        // Rider 0 must be placed first, since the others are compared with it. On a 1000 m lap
        // with rider 0 at 10 and a rival at 990, the gap of 980 is over half a lap, so the rival
        // starts at -10, 20 m behind.
        if (s - progress_[0] > length_ / 2) s -= length_;
        if (progress_[0] - s > length_ / 2) s += length_;
      }
      progress_[i] = s;
    }
  } else {
    for (size_t i = 0; i < riders.size(); ++i) {
      if (!riders[i]) continue;
      const float s = AlongRoute(i);
      // Progress is wrapped into one lap before comparing; adding a lap handles negative values.
      // On a 1000 m lap, progress -10 wraps to 990, so s = 5 gives -985, corrected to +15, and
      // progress becomes 5.
      float delta = s - std::fmod(std::fmod(progress_[i], length_) + length_, length_);
      if (delta < -length_ / 2) delta += length_;  // over the seam, forward
      if (delta > length_ / 2) delta -= length_;   // back over it
      progress_[i] += delta;
    }
  }
  const size_t n = riders.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (!riders[i] || !riders[j]) continue;
      const float gap = progress_[i] - progress_[j];
      int& was = ahead_[i * n + j];
      // Inside the margin the earlier order stands, which stops two level riders from flickering.
      // With a margin of 2, gaps of 3, 1, -1 and -3 count one change, at -3.
      const int now = gap > margin ? 1 : gap < -margin ? -1 : was;
      // Leaving 0 only settles who is ahead for the first time, so it is not a change of place.
      if (was != 0 && now != was) ++RaceTally::Current().overtakes;
      was = now;
    }
}

}  // namespace game

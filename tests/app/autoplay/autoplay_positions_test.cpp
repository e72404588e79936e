// The live position on the HUD against the race's own record: while the autopilot rides a
// whole race, a log kept here notes every bike whose centre crosses each position
// checkpoint's middle (geometry only, no triggers), and replays the position rule on it.
// Each time the player passes a checkpoint the label must show what that log says, and
// between checkpoints it must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "autoplay_fixture.h"
#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/graphic.h"
#include "race/collision_script.h"
#include "race/play.h"
#include "race/vehicle_links.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::play;
using testing::AutoplayRace;

struct Gate {
  GameObject* object;
  engine::Vector3 size;
};

struct Crossing {
  double time;
  size_t gate;
  std::string bike;
  bool player;
  int lap;
  bool wrongWay;     // the player rode or looked the wrong way then
  std::string label; // the player's crossings: the HUD's position a moment later
};

// The position rule, replayed on the crossings of one checkpoint.
struct Count {
  int counter = 0;
  bool reset = false;
  bool suspended = false;
  std::vector<std::string> names;
  // The label the player's crossing should show; empty when the rule leaves it alone.
  std::string Arrive(const Crossing& c) {
    if (!reset && counter >= 1 && c.lap > 1) {
      counter = 0;
      names.clear();
      reset = true;
    }
    if (counter == 0 && c.wrongWay) suspended = true;
    if (suspended || counter > 3) return "";
    if (std::find(names.begin(), names.end(), c.bike) != names.end()) return "";
    names.push_back(c.bike);
    ++counter;
    return c.player ? std::to_string(counter) : "";
  }
};

std::vector<Gate> PositionGates(const play& p) {
  std::vector<Gate> gates;
  for (GameObject* track : {p.track1, p.track2, p.track3, p.track4, p.track5, p.track6, p.track7}) {
    engine::Transform* points = track && track->activeInHierarchy() ? track->transform().Find("PositionPoints") : nullptr;
    if (!points) continue;
    for (engine::Transform* t : points->children())
      if (auto* box = t->gameObject().GetComponent<engine::BoxCollider>()) gates.push_back({&t->gameObject(), box->size});
  }
  return gates;
}

// The bike's centre within the checkpoint's box grown by about half a bike, so it is in
// when the bike's own colliders would be.
bool Inside(const Gate& g, const Vector3& at) {
  constexpr float kHalfBike = 1.2f;
  const engine::Transform& t = g.object->transform();
  const Vector3 rel = at - t.position();
  return std::fabs(Vector3::Dot(rel, t.right())) < g.size.x * 0.5f + kHalfBike &&
         std::fabs(Vector3::Dot(rel, t.forward())) < g.size.z * 0.5f + kHalfBike && rel.y > -kHalfBike - 1.0f &&
         rel.y < g.size.y + kHalfBike;
}

// Seconds after a geometric arrival by which its trigger has been heard.
constexpr double kSettle = 0.15;

class PositionsRidden : public AutoplayRace, public ::testing::WithParamInterface<int> {};

TEST_P(PositionsRidden, TheLabelShowsTheCountOfAnIndependentLogOfArrivals) {
  Open(GetParam());
  if (HasFatalFailure()) return;
  play& race = *session->race();
  const std::vector<Gate> gates = PositionGates(race);
  ASSERT_GE(gates.size(), 10u);
  std::vector<GameObject*> bikes{race.myBike};
  bikes.insert(bikes.end(), race.aiBikes.begin(), race.aiBikes.end());
  std::map<std::pair<size_t, size_t>, bool> wasInside;  // (bike, gate)
  std::vector<Crossing> crossings;
  std::vector<double> labelChanges;
  std::string label = race.posText->text;
  game::GameManager& state = game::GameManager::Instance();

  while (session->phase() == RacePhase::Countdown || session->phase() == RacePhase::Racing) {
    session->Frame();
    if (race.posText->text != label) {
      label = race.posText->text;
      labelChanges.push_back(session->raceTime());
    }
    // The label as the trigger has set it by a moment after the bike arrived.
    for (Crossing& c : crossings)
      if (c.player && c.label.empty() && session->raceTime() - c.time >= kSettle) c.label = label;
    if (state.level_completed || state.game_over) break;
    const bool wrongWay = state.wrongWay || game::vehicle_links::CameraLooksBack(race.m_camera);
    for (size_t b = 0; b < bikes.size(); ++b) {
      const Vector3 at = bikes[b]->transform().position();
      for (size_t g = 0; g < gates.size(); ++g) {
        const bool inside = Inside(gates[g], at);
        bool& was = wasInside[{b, g}];
        const bool arrived = inside && !was;
        was = inside;
        if (!arrived) continue;
        const int lap = b == 0 ? race.myLap : bikes[b]->GetComponent<game::CollisionScript>()->currentLap;
        crossings.push_back({session->raceTime(), g, bikes[b]->name(), b == 0, lap, wrongWay, ""});
      }
    }
  }
  ASSERT_TRUE(state.level_completed || state.game_over) << "the race was not decided";

  std::vector<Count> counts(gates.size());
  int compared = 0;
  std::vector<double> playerCounted;
  for (const Crossing& c : crossings) {
    const std::string want = counts[c.gate].Arrive(c);
    if (!c.player || want.empty() || c.label.empty()) continue;
    playerCounted.push_back(c.time);
    // Bikes crossing a moment apart may meet the trigger in the other order.
    const bool close = std::any_of(crossings.begin(), crossings.end(), [&](const Crossing& o) {
      return !o.player && o.gate == c.gate && std::fabs(o.time - c.time) < 0.2;
    });
    if (close) continue;
    ++compared;
    EXPECT_EQ(c.label, want) << "at " << c.time << " s, position checkpoint " << c.gate + 1;
  }
  EXPECT_GE(compared, static_cast<int>(gates.size()) / 2) << "too few passes were checked";
  // Between the checkpoints the label holds its value.
  for (double t : labelChanges) {
    const bool atGate = std::any_of(playerCounted.begin(), playerCounted.end(), [&](double p) { return p - t < 0.2 && t - p < kSettle + 0.05; });
    EXPECT_TRUE(atGate) << "the label changed at " << t << " s away from a position checkpoint";
  }
}

// Level 1, where the label once stood at 4 all race, and the three laps of level 14.
INSTANTIATE_TEST_SUITE_P(Levels, PositionsRidden, ::testing::Values(1, 14));

}  // namespace
}  // namespace app

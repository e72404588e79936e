#pragma once
// The bikes' handling as data: one entry per garage bike (mass, power and its curve over the
// speed range, top speed, grip, braking, lean rate, turn radius, kick reach), read from
// assets/bikes/bikes.json. The player's bike controller and the rivals' vehicle controllers
// take their handling from an entry, so a bike rides the same whoever is on it; a rival's top
// speed stays what its driver is given.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class BikeController;
class VehicleController;

// A power curve's value at a share of the top speed: straight between its points, the first
// point's value below it, 0 at and past the top speed.
float PowerCurveAt(const std::vector<std::pair<float, float>>& curve, float speedShare);

struct BikeSpec {
  std::string name;
  std::string strength;   // what the bike is best at, as the garage says it
  float mass = 200;       // kg, rider included
  float topSpeed = 200;   // km/h
  float power = 2400;     // newtons at the rear wheel, full throttle
  std::vector<std::pair<float, float>> powerCurve{{0, 1}, {1, 0}};  // (share of top speed, share of power)
  float grip = 25;        // m/s² of sideways slip taken out
  float cornering = 26;   // m/s² of cornering at speed before the tyres scrub
  float braking = 3200;   // newtons
  float leanRate = 8;     // 1/s
  float turnRadius = 4.5f;  // metres, full steering at walking pace
  float kickReach = 0.9f;   // metres a kick swings out

};

struct BikeTable {
  std::vector<BikeSpec> bikes;
  // Bike n (1 to the count); out of range gives bike 1.
  const BikeSpec& Bike(int n) const;
};

// The table from its JSON text, or nothing with `error` saying what is wrong.
std::optional<BikeTable> ParseBikeTable(const std::string& json, std::string& error);
// The game's table, read once from $BIKERACE_ASSETS/bikes/bikes.json or the built-in assets
// folder. A missing or damaged file is reported and four Roadsters stand in.
const BikeTable& Bikes();

// The handling of `spec` on a bike (its body's mass too, when it has one). The rivals' driver
// sets their top speed; their drive, brakes and tyres come from here.
void ApplyBikeSpec(const BikeSpec& spec, BikeController& bike);
void ApplyBikeSpec(const BikeSpec& spec, VehicleController& bike);

}  // namespace engine

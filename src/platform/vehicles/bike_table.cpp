/*
 * Loads the bikes' handling figures from JSON and copies them onto the controllers. Bikes reads
 * the file on its first call, has ParseBikeTable check it entry by entry, and keeps the result for
 * the rest of the run. Parsing is all or nothing: one bad entry rejects the whole text, and Bikes
 * then logs the reason and returns default entries, so its callers need no failure path of their
 * own.
 */
#include "platform/vehicles/bike_table.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"

#ifndef BIKERACE_ASSET_DIR
#define BIKERACE_ASSET_DIR "assets"
#endif

namespace engine {

// Finds the first point at or beyond the share and interpolates from the one before it: on the
// default curve (0, 1), (1, 0) a share of 0.25 gives 0.75. If the last point lies short of 1, its
// value holds from there up to the top speed, where the result drops to 0.
float PowerCurveAt(const std::vector<std::pair<float, float>>& curve, float share) {
  if (curve.empty() || share >= 1.0f) return 0.0f;
  if (share <= curve.front().first) return curve.front().second;
  for (size_t i = 1; i < curve.size(); ++i) {
    const auto& [x1, y1] = curve[i];
    if (share <= x1) {
      const auto& [x0, y0] = curve[i - 1];
      return x1 > x0 ? y0 + (y1 - y0) * (share - x0) / (x1 - x0) : y1;
    }
  }
  return curve.back().second;
}

const BikeSpec& BikeTable::Bike(int n) const {
  // Static, so the reference returned for an empty table stays valid after the call.
  static const BikeSpec fallback;
  if (bikes.empty()) return fallback;
  return n >= 1 && n <= static_cast<int>(bikes.size()) ? bikes[static_cast<size_t>(n - 1)] : bikes.front();
}

namespace {

using nlohmann::json;

bool Positive(const json& entry, const char* key, float& out, std::string& error, const std::string& where) {
  auto it = entry.find(key);
  // The type test must come before get<float>(), which throws on a value that is not a number.
  if (it == entry.end() || !it->is_number() || !(it->get<float>() > 0)) {
    error = where + ": \"" + key + "\" must be a positive number";
    return false;
  }
  out = it->get<float>();
  return true;
}

bool Curve(const json& entry, BikeSpec& spec, std::string& error, const std::string& where) {
  auto it = entry.find("power_curve");
  if (it == entry.end() || !it->is_array() || it->size() < 2) {
    error = where + ": \"power_curve\" must list at least two [speed share, power share] points";
    return false;
  }
  // Drops the default points, which would otherwise stay in front of the ones read.
  spec.powerCurve.clear();
  // Starts below 0 so that a first point at 0 passes; from then on each x must exceed the one
  // before, so 0, 0.5, 0.5 is refused.
  float last = -1;
  for (const json& p : *it) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      error = where + ": a \"power_curve\" point is not [speed share, power share]";
      return false;
    }
    float x = p[0].get<float>(), y = p[1].get<float>();
    if (x <= last || x < 0 || x > 1 || y < 0 || y > 1.5f) {
      error = where + ": \"power_curve\" points must rise from 0 to 1 with shares of 0 to 1.5";
      return false;
    }
    last = x;
    spec.powerCurve.emplace_back(x, y);
  }
  return true;
}

// A missing file and an empty one both come back as an empty string, which Bikes reports as
// unreadable.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::optional<BikeTable> ParseBikeTable(const std::string& text, std::string& error) {
  // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  auto list = doc.find("bikes");
  if (list == doc.end() || !list->is_array() || list->empty()) {
    error = "\"bikes\" must list the bikes";
    return std::nullopt;
  }
  BikeTable table;
  for (const json& entry : *list) {
    const std::string where = "bike " + std::to_string(table.bikes.size() + 1);
    if (!entry.is_object()) {
      error = where + " is not an object";
      return std::nullopt;
    }
    BikeSpec spec;
    if (auto n = entry.find("name"); n != entry.end() && n->is_string()) spec.name = n->get<std::string>();
    if (auto n = entry.find("strength"); n != entry.end() && n->is_string()) spec.strength = n->get<std::string>();
    // The chain stops at the first bad value, so error names that one.
    if (!Positive(entry, "mass", spec.mass, error, where) || !Positive(entry, "top_speed", spec.topSpeed, error, where) ||
        !Positive(entry, "power", spec.power, error, where) || !Positive(entry, "grip", spec.grip, error, where) ||
        !Positive(entry, "cornering", spec.cornering, error, where) ||
        !Positive(entry, "braking", spec.braking, error, where) ||
        !Positive(entry, "lean_rate", spec.leanRate, error, where) ||
        !Positive(entry, "turn_radius", spec.turnRadius, error, where) ||
        !Positive(entry, "kick_reach", spec.kickReach, error, where) || !Curve(entry, spec, error, where))
      return std::nullopt;
    table.bikes.push_back(std::move(spec));
  }
  return table;
}

const BikeTable& Bikes() {
  static const BikeTable table = [] {
    const char* env = std::getenv("BIKERACE_ASSETS");
    // A variable that is set but empty counts as unset.
    const std::string path = std::string(env && *env ? env : BIKERACE_ASSET_DIR) + "/bikes/bikes.json";
    const std::string text = ReadFile(path);
    std::string error = text.empty() ? "cannot be read" : "";
    if (!text.empty())
      if (auto parsed = ParseBikeTable(text, error)) return *parsed;
    Debug::LogError("bike table " + path + ": " + error + "; every bike rides as the default one");
    BikeTable fallback;
    fallback.bikes.assign(4, BikeSpec{});
    return fallback;
  }();
  return table;
}

void ApplyBikeSpec(const BikeSpec& spec, BikeController& bike) {
  bike.maxSpeed = spec.topSpeed;
  bike.driveForce = spec.power;
  bike.powerCurve = spec.powerCurve;
  bike.brakeForce = spec.braking;
  bike.leanRate = spec.leanRate;
  bike.chassis.grip = spec.grip;
  bike.chassis.turnGrip = spec.cornering;
  // Keeps softGrip in proportion to cornering: 26 gives 15.
  bike.chassis.softGrip = spec.cornering * (15.0f / 26.0f);
  bike.chassis.turnRadius = spec.turnRadius;
  if (auto* body = bike.gameObject().GetComponent<Rigidbody>()) body->mass = spec.mass;
}

void ApplyBikeSpec(const BikeSpec& spec, VehicleController& bike) {
  // This controller takes torque, so each force is multiplied by the wheel radius: 2400 N on a 0.3
  // m wheel makes 720 N·m. Set wheelRadius before the call; changing it afterwards leaves the
  // torques as they were.
  bike.motorTorque = spec.power * bike.wheelRadius;
  bike.brakeTorque = spec.braking * bike.wheelRadius;
  bike.chassis.grip = spec.grip;
  bike.chassis.turnGrip = spec.cornering;
  bike.chassis.softGrip = spec.cornering * (15.0f / 26.0f);
  bike.chassis.turnRadius = spec.turnRadius;
  if (auto* body = bike.gameObject().GetComponent<Rigidbody>()) body->mass = spec.mass;
}

}  // namespace engine

#pragma once
// The garage's stat bars: how the bike on display compares with the other three on top
// speed, acceleration, handling, braking and kick reach, read from the bike table. Each bar
// fills from a quarter (the weakest of the four) to full (the strongest), so the bike's clear
// strength stands out; the bike's name and strength are written above them.
#include <array>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Image;
class Text;
struct BikeSpec;
struct BikeTable;
}  // namespace engine

namespace game {

class garagescript;

class BikeStatBars : public engine::Component {
  ENGINE_COMPONENT(BikeStatBars)
 public:
  static constexpr int kStats = 5;
  static constexpr std::array<const char*, kStats> kStatNames{"TOP SPEED", "ACCELERATION", "HANDLING", "BRAKING",
                                                              "KICK REACH"};

  garagescript* garage = nullptr;  // tells which bike is on display
  std::array<engine::Image*, kStats> bars{};  // filled images, one a stat in kStatNames order
  engine::Text* title = nullptr;              // "NAME - strength"

  // A stat's value for a bike, larger is better.
  static float StatOf(const engine::BikeSpec& bike, int stat);
  // The bar's fill for a bike among the table's: 0.25 for the weakest to 1 for the strongest.
  static float FillOf(const engine::BikeTable& table, int bike, int stat);

  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace game

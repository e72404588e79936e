#pragma once
// The bike's dashboard: speed, gear (with its colour), the tachometer needle and the shift
// bar, refreshed every frame from the bike controller of `target`.
#include <optional>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class BikeController;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// What the gear display shows for a gearbox state: the text, its colour, and the new value
// of the reverse flag (none: the flag stays as it is).
struct GearShown {
  std::string text;
  engine::Color color;
  std::optional<bool> reverse;
};
GearShown ShowGearFor(bool automaticGear, int gear, bool neutral, float speed);

struct BikeUIClass {
  engine::Image* tachometerNeedle = nullptr;
  engine::Image* barShiftGUI = nullptr;
  engine::Text* speedText = nullptr;
  engine::Text* GearText = nullptr;
};

class BikeUI : public engine::Component {
  ENGINE_COMPONENT(BikeUI)
 public:
  engine::GameObject* target = nullptr;  // the bike shown; the player's when left empty
  BikeUIClass bikeUI;
  bool isReverse = false;  // the automatic gearbox shows "R"
  int gearst = 0;
  float thisAngle = 0.0f;  // degrees
  engine::BikeController* bikeScript = nullptr;

  // Needle stops, in degrees of the dial.
  static constexpr float kNeedleMin = -180.0f;
  static constexpr float kNeedleMax = 90.0f;
  // The needle angle for an engine speed.
  static float NeedleAngle(float rpm);

  void ShowBikeUI();

  void Start() override;
  void Update() override;

 private:
  bool reportedMissing_ = false;
};

}  // namespace game

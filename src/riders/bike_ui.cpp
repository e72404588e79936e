#include "riders/bike_ui.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/bike_controller.h"
#include "race/play.h"

namespace game {

using engine::Vector3;

const engine::ClassInfo& BikeUI::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<BikeUI>("BikeUI")
          .Op("ShowBikeUI", &BikeUI::ShowBikeUI)
          .Field("target", &BikeUI::target)
          .Field("isReverse", &BikeUI::isReverse)
          .Field("gearst", &BikeUI::gearst)
          .Field("thisAngle", &BikeUI::thisAngle)
          .Field("bikeScript", &BikeUI::bikeScript)
          .Property("bikeUI.tachometerNeedle",
                    [](const BikeUI& u) { return engine::ComponentOwnerOrNull(u.bikeUI.tachometerNeedle); })
          .Property("bikeUI.barShiftGUI",
                    [](const BikeUI& u) { return engine::ComponentOwnerOrNull(u.bikeUI.barShiftGUI); })
          .Property("bikeUI.speedText", [](const BikeUI& u) { return engine::ComponentOwnerOrNull(u.bikeUI.speedText); })
          .Property("bikeUI.GearText", [](const BikeUI& u) { return engine::ComponentOwnerOrNull(u.bikeUI.GearText); });
  return info;
}

float BikeUI::NeedleAngle(float rpm) { return engine::Mathf::Clamp(rpm / 20.0f - 175.0f, kNeedleMin, kNeedleMax); }

void BikeUI::Start() {
  // A dashboard left without a bike in scene data shows the player's.
  if (!target && play::playScript) target = play::playScript->myBike;
  bikeScript = target ? target->GetComponent<engine::BikeController>() : nullptr;
}

void BikeUI::Update() { ShowBikeUI(); }

void BikeUI::ShowBikeUI() {
  if (!bikeScript || !bikeUI.speedText || !bikeUI.GearText || !bikeUI.tachometerNeedle || !bikeUI.barShiftGUI) {
    // Scene data left a piece out; the display stays as it is.
    if (!reportedMissing_)
      engine::Debug::LogError("BikeUI on " + gameObject().name() + ": its bike or a display element is missing");
    reportedMissing_ = true;
    return;
  }
  const engine::BikeController& bike = *bikeScript;
  gearst = bike.currentGear;

  // Whole km/h, cut toward zero; a speed beyond any int (a body flung by a bad collision)
  // shows the nearest one rather than undefined digits.
  const float speed = bike.speed();
  long long shown = 0;
  if (std::isfinite(speed))
    shown = static_cast<long long>(engine::Mathf::Clamp(std::trunc(speed), -2147483648.0f, 2147483520.0f));
  bikeUI.speedText->text = std::to_string(shown);

  GearShown gear = ShowGearFor(bike.automaticGear, gearst, bike.neutral, speed);
  bikeUI.GearText->text = gear.text;
  bikeUI.GearText->color = gear.color;
  if (gear.reverse) isReverse = *gear.reverse;

  thisAngle = NeedleAngle(bike.rpm());
  bikeUI.tachometerNeedle->transform().SetRotation(engine::Quaternion::Euler(0, 0, -thisAngle));
  bikeUI.barShiftGUI->transform().SetLocalScale({bike.shiftPower() / 100.0f, 1, 1});
}

GearShown ShowGearFor(bool automaticGear, int gear, bool neutral, float speed) {
  const engine::Color green(0, 1, 0, 1), red(1, 0, 0, 1), white(1, 1, 1, 1);
  if (automaticGear) {
    if (gear >= 1 && speed > 1) return {std::to_string(gear), green, false};
    if (speed > 1) return {"R", red, true};
    return {"N", white, false};
  }
  // Manual gearbox: gear 0 is reverse; the reverse flag belongs to the automatic display.
  if (neutral) return {"N", white, std::nullopt};
  if (gear != 0) return {std::to_string(gear), green, std::nullopt};
  return {"R", red, std::nullopt};
}

}  // namespace game

/*
 * Counts trigger steps on road colliders and, once there are enough, rebuilds the rotation of the
 * race controller's bike from its yaw alone.
 */
#include "race/set_rotation.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "race/play.h"
#include "race/play_levels.h"

namespace game {

const engine::ClassInfo& SetRotation::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<SetRotation>("SetRotation").Field("count", &SetRotation::count));
  return info;
}

void SetRotation::OnTriggerStay(engine::Collider& other) {
  if (!other.gameObject().CompareTag("roads")) return;
  count += 1;
  if (count < kStepsBetweenLevelling) return;
  play* race = play::playScript;
  if (!missing_.Present(race, *this, "the race controller")) return;
  if (!missing_.Present(race->myBike, *this, "the race controller's myBike")) return;
  engine::Transform& bike = race->myBike->transform();
  bike.SetRotation(YawRotation(YawRadians(bike.eulerAngles().y)));
  // Cleared only after a levelling, so while a reference is missing the count stays at or above
  // the threshold and each further step tries again.
  count = 0;
}

}  // namespace game

/*
 * On enable, reads the saved bike number and activates the two controls that belong to it.
 */
#include "riders/kick_controller.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace game {

const engine::ClassInfo& KickController::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<KickController>("KickController").Field("controls", &KickController::controls);
  return info;
}

void KickController::OnEnable() {
  const int bike = engine::PlayerPrefs::GetInt("currentBike", 0);
  // A missing key reads as 0 and ends here, with no control touched.
  if (bike < 1 || bike > 3) return;
  // Bike 2 starts at (2 - 1) * 2 = 2 and ends before 4. An unset entry is logged and skipped, so
  // its partner still appears.
  for (size_t i = static_cast<size_t>(bike - 1) * 2, end = i + 2; i < end; ++i) {
    if (i >= controls.size() || !controls[i]) {
      engine::Debug::LogError("KickController on " + gameObject().name() + ": controls[" + std::to_string(i) +
                              "] is not set");
      continue;
    }
    controls[i]->SetActive(true);
  }
}

}  // namespace game

/*
 * Rotates its object by degreesPerSecond times the frame's deltaTime, so the speed does not depend
 * on the frame rate: at 20 a full turn takes 18 seconds.
 */
#include "menus/garage_turntable.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {

const engine::ClassInfo& GarageTurntable::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<GarageTurntable>("GarageTurntable").Field("degreesPerSecond", &GarageTurntable::degreesPerSecond));
  return info;
}

void GarageTurntable::Update() { transform().Rotate({0, degreesPerSecond * engine::Time::deltaTime, 0}); }

}  // namespace game

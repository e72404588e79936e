#pragma once
// A kicked rival's way back: the player's kick switches the bike's AI and vehicle controllers
// off, and this puts them back on `Kicker::kRecoverySeconds` after the last kick on this bike,
// whatever happens to the other rivals. Added to a rival bike by its first kick.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class KickRecovery : public engine::Component {
  ENGINE_COMPONENT(KickRecovery)
 public:
  // Starts (or starts again) this bike's count to its release.
  static void Hold(engine::GameObject& bike, float seconds);

  // The vehicle controller, then the AI vehicle controller, of this bike switched back on.
  void Release();
};

}  // namespace game

/*
 * Turns the bike's speed into play and stop requests for its particle emitter. Update first
 * carries out and clears whatever the two flags hold, then has RequestFor fill them again from the
 * current speed.
 */
#include "riders/particlescript.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/vehicles/bike_controller.h"

namespace game {

const engine::ClassInfo& particlescript::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<particlescript>("particlescript")
                                            .Field("bike", &particlescript::bike)
                                            .Field("pl", &particlescript::pl)
                                            .Field("st", &particlescript::st);
  return info;
}

void particlescript::Start() {
  pl = false;
  st = true;
  emitter_ = gameObject().GetComponent<engine::ParticleSystem>();
}

void particlescript::Update() {
  if (!emitter_ || !bike) {
    // The check repeats each frame, so the flag keeps the log to one line per component.
    if (!reportedMissing_)
      engine::Debug::LogError("particlescript on " + gameObject().name() + ": its emitter or bike is missing");
    reportedMissing_ = true;
    return;
  }
  if (pl) {
    emitter_->Play();
    pl = false;
  }
  if (st) {
    emitter_->Stop();
    st = false;
  }
  RequestFor(bike->speed(), pl, st);
}

void particlescript::RequestFor(float speed, bool& pl, bool& st) {
  // Both tests are strict: 25 asks for play, 15 for stop, and at exactly 20 the flags stay as
  // Update cleared them, so the emitter carries on as it was.
  if (speed > kThreshold) {
    pl = true;
    st = false;
  } else if (speed < kThreshold) {
    pl = false;
    st = true;
  }
}

}  // namespace game

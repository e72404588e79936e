/*
 * Holds the particle effect still until a collider tagged Player enters, then moves it, plays it
 * once and sets offhai so later entries are ignored.
 */
#include "race/finishbreak.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace game {

const engine::ClassInfo& finishbreak::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<finishbreak>("finishbreak")
                                                      .Field("offhai", &finishbreak::offhai)
                                                      .Field("finis", &finishbreak::finis));
  return info;
}

void finishbreak::Start() {
  // Stopped here so that an effect set to play by itself does not run before the bike arrives.
  if (missing_.Present(finis, *this, "finis")) finis->Stop();
  offhai = false;
}

void finishbreak::OnTriggerEnter(engine::Collider& other) {
  if (offhai || !other.gameObject().CompareTag("Player")) return;
  // Checked before offhai is set, so an entry without the effect does not use up the single burst.
  if (!missing_.Present(finis, *this, "finis")) return;
  finis->transform().SetLocalPosition(transform().position() - engine::Vector3(0, kBelowTrigger, 0));
  finis->Play();
  offhai = true;
}

}  // namespace game

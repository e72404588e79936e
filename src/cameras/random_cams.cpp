/*
 * Keeps one of the first three child objects active, chosen at random.
 */
#include "cameras/random_cams.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace game {

const engine::ClassInfo& RandomCams::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<RandomCams>("RandomCams").Op("Pick", &RandomCams::Pick).Field("r", &RandomCams::r);
  return info;
}

void RandomCams::Start() { Pick(); }

void RandomCams::Pick() {
  auto& children = transform().children();
  if (children.size() < 3) {
    engine::Debug::LogError("RandomCams on " + gameObject().name() + " needs three child cameras");
    return;
  }
  // All three go off first, so the previous pick cannot stay on beside the new one.
  for (int i = 0; i < 3; ++i) children[static_cast<size_t>(i)]->gameObject().SetActive(false);
  // The upper bound is left out, which keeps r a valid index; the same child may come up twice
  // running.
  r = engine::Random::Range(0, 3);
  children[static_cast<size_t>(r)]->gameObject().SetActive(true);
}

}  // namespace game

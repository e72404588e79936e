/*
 * Makes the ad-readiness line: a label that starts with the not-ready wording and carries an
 * AdReadyNote pointing back at the text on its own object.
 */
#include "scenes/offer_panels.h"

#include "menus/ad_offer.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"

namespace game::offer_panels {

engine::Text& ReadyNote(engine::Transform& parent, bool rewarded, engine::Vector2 at, engine::Vector2 size) {
  engine::Text& t = engine::ui::CreateLabel("AdReady", parent, AdReadyNote::kNotReady, at, size, 24);
  auto& note = t.gameObject().AddComponent<AdReadyNote>();
  note.rewarded = rewarded;
  note.text = &t;
  return t;
}

}  // namespace game::offer_panels

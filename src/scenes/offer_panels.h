#pragma once
// Pieces of the offers' panels that several scenes share.
#include "platform/core/math.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game::offer_panels {

// A line on an offer's panel that says whether an ad can be shown right now.
engine::Text& ReadyNote(engine::Transform& parent, bool rewarded, engine::Vector2 at, engine::Vector2 size = {600, 40});

}  // namespace game::offer_panels

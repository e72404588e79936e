#pragma once
// A camera turned off its parent's aim so that what the parent looks at lands at a chosen
// point of the picture: `wide` on a landscape screen, `tall` on a portrait one (viewport
// units, 0 to 1 from the bottom left). Behind a result panel its buttons and the ad fill the
// middle, so the bike is framed in the part they leave free: with `beside` set (a panel laid
// out by a FlowLayout), on a landscape screen the subject goes to the side the panel's buttons
// are not on.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class FrameSubjectAt : public engine::Component {
  ENGINE_COMPONENT(FrameSubjectAt)
 public:
  engine::Vector2 wide{0.86f, 0.42f};
  engine::Vector2 tall{0.5f, 0.55f};
  engine::GameObject* beside = nullptr;

  // Where the subject is framed now.
  engine::Vector2 Spot(float aspect) const;

  void LateUpdate() override;
};

}  // namespace game

#pragma once
// On a race-end panel: restates the finishing place the race showed over the track, on the
// panel's own "Place" caption, and takes that big display off the screen while the panel is
// up (it sat under the panel's shade, dim and half hidden by the ad placements). Without a
// place shown (a race that ended another way) the caption stays hidden.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ResultPlace : public engine::Component {
  ENGINE_COMPONENT(ResultPlace)
 public:
  engine::Text* caption = nullptr;       // the panel's caption; its child "Place" when not set
  engine::GameObject* places = nullptr;  // the race's place display; "Positions" when not set

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::GameObject* hidden_ = nullptr;  // the display taken off while the panel shows
};

}  // namespace game

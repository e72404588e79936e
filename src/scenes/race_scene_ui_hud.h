#pragma once
// Two HUD components of the race interface: the race's own clock (time since the start,
// standing while the race is paused or over) and the player's HUD settings applied to the
// driving controls (left-handed mirror, size, opacity).
#include <optional>
#include <string>
#include <vector>

#include "menus/hud_prefs.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Image;
class MirroredLayout;
class SafeArea;
}  // namespace engine

namespace game {

class RaceClock : public engine::Component {
  ENGINE_COMPONENT(RaceClock)
 public:
  void Update() override;
  float seconds() const { return seconds_; }
  // "m:ss.t"
  static std::string Format(float seconds);

 private:
  float seconds_ = 0;
  int shownTenths_ = -1;
};

class HudSettings : public engine::Component {
  ENGINE_COMPONENT(HudSettings)
 public:
  engine::MirroredLayout* mirror = nullptr;
  engine::SafeArea* area = nullptr;
  std::vector<engine::Image*> controls;  // faded to the chosen opacity

  void Start() override { Apply(); }
  void Update() override { Apply(); }  // a changed setting shows at once

 private:
  void Apply();
  std::optional<HudPrefs> applied_;
};

}  // namespace game

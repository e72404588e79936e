#pragma once
// The start-up splash's progress bar: the start-up scene waits a set time for the ad networks
// before it hands over to the main menu, so the bar fills over that wait on real time (the
// wait runs on real time too) and never quite reaches the end before the menu takes over.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SplashProgress : public engine::Component {
  ENGINE_COMPONENT(SplashProgress)
 public:
  engine::Image* fill = nullptr;     // a horizontally filled image
  engine::Text* caption = nullptr;   // "Loading", with dots that come and go
  float expectedSeconds = 5.8f;      // the start-up scene's longest wait

  float progress() const { return progress_; }

  void Start() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  float progress_ = 0;
};

}  // namespace game

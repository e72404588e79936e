#pragma once
// The countdown's sound: a beep as each of "3", "2", "1" comes up on the countdown panel and a
// higher tone for "GO!". It listens to the panel rather than the race's timers, so the sound
// can never run ahead of or behind what the player sees.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
}

namespace game {

class CountdownBeeps : public engine::Component {
  ENGINE_COMPONENT(CountdownBeeps)
 public:
  engine::AudioSource* source = nullptr;  // plays the beeps; on this object when not set
  int beeps() const { return beeps_; }

  void Start() override;
  void Update() override;

 private:
  std::vector<bool> shown_;
  int beeps_ = 0;
};

}  // namespace game

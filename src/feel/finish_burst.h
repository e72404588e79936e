#pragma once
// The moment the player crosses the line: a burst of confetti over the bike and a caption
// that swells in and fades, before the result panel comes up. Watches a getter the race
// scene hands in ("has the player finished?"), so it fires once per race however the finish
// is reached.
#include <functional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class FinishBurst : public engine::Component {
  ENGINE_COMPONENT(FinishBurst)
 public:
  std::function<bool()> finished;
  std::function<engine::Transform*()> where;  // the player's bike (may give null)
  engine::ParticleSystem* confetti = nullptr;
  engine::Text* caption = nullptr;            // "FINISH!"
  float seconds = 1.6f;

  bool fired() const { return fired_; }

  void Start() override;
  void Update() override;

 private:
  bool fired_ = false;
  float left_ = 0;
};

}  // namespace game

#pragma once
// What the player sees when a rider goes down: a short flash over the screen (red when it is
// the player, pale when a rival falls), a caption that says who fell and fades, and a burst
// of sparks where it happened. The riders are watched through getters the race scene hands
// in, so this knows nothing of how a rider falls (kick, crash or ragdoll).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Image;
class Text;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class KnockdownFlash : public engine::Component {
  ENGINE_COMPONENT(KnockdownFlash)
 public:
  struct Rider {
    std::function<bool()> down;                      // the rider is off its bike now
    std::function<engine::Transform*()> where;       // where the sparks go (may give null)
    bool player = false;
  };
  engine::Image* flash = nullptr;     // covers the screen; its alpha is driven here
  engine::Text* caption = nullptr;    // "YOU'RE DOWN!" / "RIVAL DOWN!"
  engine::ParticleSystem* sparks = nullptr;
  float flashSeconds = 0.35f;
  float captionSeconds = 1.4f;

  void Watch(Rider rider) { riders_.push_back({std::move(rider), false}); }
  int knockdowns() const { return knockdowns_; }

  void Start() override;
  void Update() override;

 private:
  struct Watched {
    Rider rider;
    bool wasDown;
  };
  void Show(const Watched& w);
  std::vector<Watched> riders_;
  float flashLeft_ = 0, captionLeft_ = 0, flashPeak_ = 0;
  int knockdowns_ = 0;
};

}  // namespace game

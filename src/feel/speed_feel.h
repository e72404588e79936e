#pragma once
// A sense of speed: the camera's view widens a little as the bike gathers speed, and thin
// streaks rush in from the screen's edges above about half the top speed. The speed comes
// through a getter (0 standing, 1 at the bike's top speed) that the race scene hands in.
#include <functional>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace game {

class SpeedFeel : public engine::Component {
  ENGINE_COMPONENT(SpeedFeel)
 public:
  std::function<float()> speedFraction;
  engine::Camera* camera = nullptr;        // the view that widens; none leaves the view alone
  float extraFieldOfView = 7.0f;           // degrees added at top speed
  float linesFrom = 0.55f;                 // speed fraction where the streaks start to show
  int lineCount = 14;

  float fieldOfView() const;
  float linesAlpha() const { return linesAlpha_; }

  // Makes the streaks under this object, which should stretch over the canvas.
  void Start() override;
  void Update() override;

 private:
  struct Line {
    engine::Image* image;
    float angle;   // degrees round the screen centre
    float phase;   // 0..1 along its run inward
    engine::Quaternion facing;  // along its angle, worked out once
    engine::Vector2 outward;    // the angle's cosine and sine, worked out once
  };
  std::vector<Line> lines_;
  float baseFov_ = 0;
  float smoothed_ = 0;
  float linesAlpha_ = 0;
};

}  // namespace game

/*
 * One smoothed speed value drives both the camera's view and a fixed set of streak images made in
 * Start. Start also records the camera's field of view, and Update adds to that base afresh each
 * frame, so the widening never builds up. A streak keeps its angle for good; its phase alone moves
 * it inward, sets its fade and sends it back to the edge. Without a speed getter the target is 0
 * and both effects ease away.
 */
#include "feel/speed_feel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"

namespace game {

const engine::ClassInfo& SpeedFeel::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<SpeedFeel>("SpeedFeel")
          .Field("extraFieldOfView", &SpeedFeel::extraFieldOfView)
          .Field("linesFrom", &SpeedFeel::linesFrom)
          .Property("linesAlpha", [](const SpeedFeel& s) { return std::to_string(s.linesAlpha()); })
          .Property("fieldOfView", [](const SpeedFeel& s) { return std::to_string(s.fieldOfView()); }));
  return info;
}

float SpeedFeel::fieldOfView() const { return camera ? camera->fieldOfView : 0; }

void SpeedFeel::Start() {
  if (camera) baseFov_ = camera->fieldOfView;
  for (int i = 0; i < lineCount; ++i) {
    // Spread round the screen but not evenly, so the streaks do not read as a pattern.
    float angle = 360.0f * (static_cast<float>(i) + 0.37f * static_cast<float>((i * 7) % 5)) / static_cast<float>(lineCount);
    engine::Image& img = engine::ui::CreateImage("SpeedLine", transform(), {0, 0}, {220, 3}, {1, 1, 1, 0});
    img.raycastTarget = false;
    const float rad = angle * 0.0174532925f;
    // Stepping by 5 staggers the starting phases: with 14 streaks they run 0, 5/14, 10/14, 1/14
    // and so on without a repeat. A count divisible by 5 would make some streaks start in step.
    lines_.push_back({&img, angle, static_cast<float>((i * 5) % lineCount) / static_cast<float>(lineCount),
                      engine::Quaternion::Euler(0, 0, angle), {std::cos(rad), std::sin(rad)}});
  }
}

void SpeedFeel::Update() {
  float dt = engine::Time::deltaTime;
  float target = speedFraction ? std::clamp(speedFraction(), 0.0f, 1.2f) : 0.0f;
  // Closes about 5% of the gap per frame at 60 frames a second. The cap of 1 keeps a frame longer
  // than a third of a second from overshooting the target.
  smoothed_ += (target - smoothed_) * std::min(1.0f, dt * 3.0f);
  if (camera) camera->fieldOfView = baseFov_ + extraFieldOfView * std::min(1.0f, smoothed_);
  // With linesFrom 0.55, a smoothed speed of 0.775 is halfway up the ramp and gives 0.5 × 0.35 =
  // 0.175. The 0.05 floor keeps the divisor positive when linesFrom is 1 or more.
  linesAlpha_ = std::clamp((smoothed_ - linesFrom) / std::max(0.05f, 1.0f - linesFrom), 0.0f, 1.0f) * 0.35f;
  auto* rt = gameObject().GetComponent<engine::RectTransform>();
  // The streaks' parent rectangle, asked once for all of them (each would ask up the chain).
  const engine::Rect own = rt ? rt->rect() : engine::Rect{};
  float halfWidth = rt ? own.width * 0.5f : 640, halfHeight = rt ? own.height * 0.5f : 360;
  float reach = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
  for (Line& l : lines_) {
    l.phase += dt * (1.2f + 1.8f * smoothed_);
    // Taking off the whole part, not just 1, also covers a long frame that passes several runs:
    // 2.3 becomes 0.3.
    if (l.phase > 1) l.phase -= std::floor(l.phase);
    float r = reach * (1.05f - 0.45f * l.phase);  // from beyond the corner toward the middle
    auto* lt = l.image->rectTransform();
    // The rectangle fetched above holds only for streaks still directly under this object; one
    // moved elsewhere is placed without it.
    if (rt && l.image->transform().parent() == &transform())
      lt->SetAnchoredPosition({l.outward.x * r, l.outward.y * r}, own);
    else
      lt->SetAnchoredPosition({l.outward.x * r, l.outward.y * r});
    l.image->transform().SetLocalRotation(l.facing);
    // Each streak fades in and out along its run, so none pops.
    l.image->color.a = linesAlpha_ * std::sin(l.phase * 3.14159265f);
  }
}

}  // namespace game

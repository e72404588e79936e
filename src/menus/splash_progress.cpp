/*
 * Draws a loading bar and its caption purely from accumulated unscaled time. Start sets the image
 * up as an empty horizontal fill, and Update recomputes the fill and the dots each frame.
 */
#include "menus/splash_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/ui/graphic.h"

namespace game {

const engine::ClassInfo& SplashProgress::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<SplashProgress>("SplashProgress")
          .Field("expectedSeconds", &SplashProgress::expectedSeconds)
          .Property("progress", [](const SplashProgress& s) { return std::to_string(s.progress()); }));
  return info;
}

void SplashProgress::Start() {
  if (fill) {
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->SetFillAmount(0);
  }
}

void SplashProgress::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime;
  // The 0.1 s floor keeps a zero or negative expectedSeconds from upsetting the division. At half
  // the wait, t = 0.5 puts the bar at 0.97 * 0.75 = 0.7275.
  float t = std::clamp(elapsed_ / std::max(0.1f, expectedSeconds), 0.0f, 1.0f);
  // Quick at first, easing toward the end: a bar that stalls near full reads as stuck.
  progress_ = 0.97f * (1.0f - (1.0f - t) * (1.0f - t));
  if (fill) fill->SetFillAmount(progress_);
  if (caption) {
    // Two steps a second: 1.6 s gives 3 dots, 2 s gives none again.
    int dots = static_cast<int>(elapsed_ * 2.0f) % 4;
    caption->text = "Loading" + std::string(static_cast<size_t>(dots), '.');
  }
}

}  // namespace game

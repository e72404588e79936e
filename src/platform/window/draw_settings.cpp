#include "platform/window/draw_settings.h"

#include <algorithm>

namespace engine {

DrawSettings DrawSettingsFor(const QualityLevel& level, int index, int levelCount) {
  DrawSettings s;
  s.shadowMode = level.shadows == ShadowQuality::Disable ? 0 : level.shadows == ShadowQuality::HardOnly ? 1 : 2;
  s.shadowDistance = std::max(1.0f, level.shadowDistance);
  s.shadowMapSize = s.shadowMode == 2 && level.shadowDistance > 60.0f ? 2048 : s.shadowMode == 2 ? 1024 : 512;
  s.msaaSamples = std::clamp(level.antiAliasing, 0, 8);
  s.drawDistance = 1300.0f * std::clamp(level.lodBias, 0.3f, 2.0f);
  s.layerCullScale = std::clamp(level.lodBias, 0.3f, 2.0f);
  // The 3D view's resolution climbs from half at the lowest level to full at the lower half's
  // top (the default level draws five sixths of it and FXAA scales it up); the interface is
  // always sharp. On a software renderer each pixel of the view is most of a frame's cost.
  int fullFrom = std::max(1, levelCount / 2);
  if (index < fullFrom) s.resolutionScale = 0.5f + 0.5f * static_cast<float>(index) / static_cast<float>(fullFrom);
  // The bottom third of the list saves particles, the sky's clouds and the fine grain of the
  // road and the ground (half the grain's reads, and at its resolution little of it shows),
  // and draws no smoothing.
  int lowBand = std::max(1, levelCount / 3);
  if (index < lowBand) {
    float t = lowBand > 1 ? static_cast<float>(index) / static_cast<float>(lowBand - 1) : 0.0f;
    s.particleFraction = 0.25f + 0.25f * t;
    s.skyClouds = false;
    s.fineGrain = false;
  } else {
    s.fxaa = s.msaaSamples == 0;
  }
  return s;
}

DrawSettings CurrentDrawSettings() {
  return DrawSettingsFor(QualitySettings::current(), QualitySettings::GetQualityLevel(),
                         static_cast<int>(QualitySettings::names().size()));
}

}  // namespace engine

#pragma once
// What the chosen quality level changes in the picture, as a player expects from a phone
// game's settings: the lowest levels draw at a lower resolution with fewer particles and no
// shadows; the middle one has hard shadows; the higher ones soft shadows, larger shadow
// maps and antialiasing.
#include "platform/render/render_settings.h"

namespace engine {

struct DrawSettings {
  int shadowMode = 0;            // 0 none, 1 hard, 2 soft
  int shadowMapSize = 1024;
  float shadowDistance = 50.0f;
  float particleFraction = 1.0f; // share of the live particles drawn
  float resolutionScale = 1.0f;  // of the 3D view; the interface is always sharp
  int msaaSamples = 0;
};

// From a quality level and its place in the list (index 0 is the lowest).
DrawSettings DrawSettingsFor(const QualityLevel& level, int index, int levelCount);
// From the quality level in force now.
DrawSettings CurrentDrawSettings();

}  // namespace engine

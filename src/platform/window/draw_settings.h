#pragma once
// What the chosen quality level changes in the picture, as a player expects from a phone
// game's settings: the lowest levels draw at a lower resolution with fewer particles, no
// clouds, no fine grain on the road and the ground, no shadows, no antialiasing and a short
// view; the middle one has hard shadows and
// FXAA over a view drawn at five sixths of the resolution; the
// higher ones soft shadows, larger shadow maps, multisampling where the level asks for it
// and the whole view out to the fog. (The dressing's reach follows the level's lodBias
// through the layer cull distances; at the lowest level the race builds light copies of its
// bikes and riders, see race_scene_models.h.)
#include "platform/render/render_settings.h"

namespace engine {

struct DrawSettings {
  int shadowMode = 0;            // 0 none, 1 hard, 2 soft
  int shadowMapSize = 1024;
  float shadowDistance = 50.0f;
  float particleFraction = 1.0f; // share of the live particles drawn
  float resolutionScale = 1.0f;  // of the 3D view; the interface is always sharp
  bool skyClouds = true;         // a plain gradient sky without them
  bool fineGrain = true;         // the road's and ground's fine grain; without it, their coarse patterns only
  int msaaSamples = 0;
  bool fxaa = false;             // where multisampling is off
  float drawDistance = 1300.0f;  // metres: meshes beyond are not drawn, and the fog ends there
  float layerCullScale = 1.0f;   // of RenderSettings' layer cull distances
};

// From a quality level and its place in the list (index 0 is the lowest).
DrawSettings DrawSettingsFor(const QualityLevel& level, int index, int levelCount);
// From the quality level in force now.
DrawSettings CurrentDrawSettings();

}  // namespace engine

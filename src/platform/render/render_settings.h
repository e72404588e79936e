#pragma once
// Scene-wide rendering settings, the quality levels and the screen size. Each is kept by the
// current World's RenderSystem, so a fresh World (a test, a scenario) starts from the defaults.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace engine {

// The size of the drawing surface in pixels: a setting the window updates when it is resized.
// Starts at 1280 x 720.
struct ScreenSize {
  static int width();
  static int height();
  // Sizes below 1 are refused with an error line; the old size stays.
  static bool Set(int width, int height);
};

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
  static std::shared_ptr<Material> skybox();
  static void SetSkybox(std::shared_ptr<Material> m);
  static Color ambientLight();
  static void SetAmbientLight(const Color& c);
  static bool fog();
  static void SetFog(bool on);
  static Color fogColor();
  static void SetFogColor(const Color& c);
  static FogMode fogMode();
  static void SetFogMode(FogMode m);
  static float fogDensity();
  static void SetFogDensity(float d);
  static float fogStartDistance();
  static void SetFogStartDistance(float d);
  static float fogEndDistance();
  static void SetFogEndDistance(float d);
  // Metres beyond which the meshes of a layer are not drawn (0, the default: the view's own
  // distance), scaled by the quality level's lodBias: scenery dressing thins out with distance
  // sooner on weak devices. Layers outside 0..31 are ignored.
  static float layerCullDistance(int layer);
  static void SetLayerCullDistance(int layer, float metres);
};

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

struct QualityLevel {
  std::string name;
  ShadowQuality shadows = ShadowQuality::All;
  float shadowDistance = 50.0f;
  int antiAliasing = 0;      // samples: 0, 2, 4, 8
  int pixelLightCount = 1;
  float lodBias = 1.0f;
};

// Six levels by default: "Very Low", "Low" (no shadows), "Medium" (hard shadows), "High",
// "Very High", "Ultra" (all shadows); the game starts at "Medium" (2).
struct QualitySettings {
  static int GetQualityLevel();
  // Applies the level's settings (its shadows included). An index outside the list is refused
  // with an error line and changes nothing.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static std::vector<std::string> names();
  // The settings in force: the current level's, with any change made since it was applied.
  static ShadowQuality shadows();
  static void SetShadows(ShadowQuality q);
  static float shadowDistance();
  static void SetShadowDistance(float d);
  static const QualityLevel& current();
  // Project data: replaces the list (an empty list is refused) and applies the level at the
  // clamped current index.
  static bool SetLevels(std::vector<QualityLevel> levels);
  static std::vector<QualityLevel> DefaultLevels();
};

}  // namespace engine

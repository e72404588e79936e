/*
 * Gives static access to the screen, scene and quality settings without holding any state: each
 * call looks up the current World's RenderSystem and reads or writes there. Quality has three
 * parts, the list of levels, the current index and a working copy of the chosen level. Choosing a
 * level or replacing the list refreshes that copy, while the single setters change the copy alone
 * and leave the list as it was.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/render_system.h"

namespace engine {

namespace {
// The reference points into the current World's service, so it is fetched again for each call
// rather than kept.
RenderSystem::Environment& Env() { return RenderSystem::Instance().environment(); }
}  // namespace

int ScreenSize::width() { return RenderSystem::Instance().screenWidth(); }
int ScreenSize::height() { return RenderSystem::Instance().screenHeight(); }
bool ScreenSize::Set(int width, int height) { return RenderSystem::Instance().SetScreenSize(width, height); }

std::shared_ptr<Material> RenderSettings::skybox() { return Env().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> m) { Env().skybox = std::move(m); }
Color RenderSettings::ambientLight() { return Env().ambientLight; }
void RenderSettings::SetAmbientLight(const Color& c) { Env().ambientLight = c; }
bool RenderSettings::fog() { return Env().fog; }
void RenderSettings::SetFog(bool on) { Env().fog = on; }
Color RenderSettings::fogColor() { return Env().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { Env().fogColor = c; }
FogMode RenderSettings::fogMode() { return Env().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { Env().fogMode = m; }
float RenderSettings::fogDensity() { return Env().fogDensity; }
void RenderSettings::SetFogDensity(float d) { Env().fogDensity = d < 0 ? 0 : d; }
float RenderSettings::fogStartDistance() { return Env().fogStartDistance; }
void RenderSettings::SetFogStartDistance(float d) { Env().fogStartDistance = d; }
float RenderSettings::fogEndDistance() { return Env().fogEndDistance; }
void RenderSettings::SetFogEndDistance(float d) { Env().fogEndDistance = d; }
float RenderSettings::layerCullDistance(int layer) {
  // A layer outside the range reads as 0, the same answer as a layer without its own limit.
  return layer >= 0 && layer < 32 ? Env().layerCullDistances[static_cast<size_t>(layer)] : 0.0f;
}
void RenderSettings::SetLayerCullDistance(int layer, float metres) {
  // Negative distances are stored as 0, which means no limit for the layer, not that it is hidden.
  if (layer >= 0 && layer < 32) Env().layerCullDistances[static_cast<size_t>(layer)] = std::max(0.0f, metres);
}

std::vector<QualityLevel> QualitySettings::DefaultLevels() {
  // The values follow the member order of QualityLevel: name, shadows, shadow distance,
  // anti-aliasing samples, pixel lights, lodBias. Order matters, since levels are chosen by index:
  // 2 is "Medium", where RenderSystem starts.
  return {
      {"Very Low", ShadowQuality::Disable, 15.0f, 0, 0, 0.3f},
      {"Low", ShadowQuality::Disable, 20.0f, 0, 0, 0.4f},
      {"Medium", ShadowQuality::HardOnly, 20.0f, 0, 1, 0.7f},
      {"High", ShadowQuality::All, 40.0f, 2, 2, 1.0f},
      {"Very High", ShadowQuality::All, 70.0f, 4, 3, 1.5f},
      {"Ultra", ShadowQuality::All, 150.0f, 8, 4, 2.0f},
  };
}

int QualitySettings::GetQualityLevel() { return RenderSystem::Instance().qualityIndex(); }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
  RenderSystem& rs = RenderSystem::Instance();
  auto& levels = rs.qualityLevels();
  if (index < 0 || index >= static_cast<int>(levels.size())) {
    Debug::LogError("QualitySettings: quality level " + std::to_string(index) + " does not exist (0.." +
                    std::to_string(levels.size() - 1) + "); level stays " + std::to_string(rs.qualityIndex()));
    return;
  }
  // Index and working copy must change together. The copy overwrites earlier SetShadows or
  // SetShadowDistance changes: with the default list, index 3 brings the distance to 40 whatever
  // it was.
  rs.qualityIndex() = index;
  rs.activeQuality() = levels[static_cast<size_t>(index)];
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const QualityLevel& l : RenderSystem::Instance().qualityLevels()) out.push_back(l.name);
  return out;
}

ShadowQuality QualitySettings::shadows() { return RenderSystem::Instance().activeQuality().shadows; }
void QualitySettings::SetShadows(ShadowQuality q) { RenderSystem::Instance().activeQuality().shadows = q; }
float QualitySettings::shadowDistance() { return RenderSystem::Instance().activeQuality().shadowDistance; }
void QualitySettings::SetShadowDistance(float d) { RenderSystem::Instance().activeQuality().shadowDistance = d < 0 ? 0 : d; }
const QualityLevel& QualitySettings::current() { return RenderSystem::Instance().activeQuality(); }

bool QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
  // Refused before anything is replaced: with no levels, last would be -1 and there would be no
  // level to apply.
  if (levels.empty()) {
    Debug::LogError("QualitySettings: an empty list of quality levels was refused");
    return false;
  }
  RenderSystem& rs = RenderSystem::Instance();
  rs.qualityLevels() = std::move(levels);
  int last = static_cast<int>(rs.qualityLevels().size()) - 1;
  // The old index may lie past the end of a shorter list. With index 5 and three new levels, last
  // is 2 and the index becomes 2, so the lookup below stays in range.
  rs.qualityIndex() = Mathf::Clamp(rs.qualityIndex(), 0, last);
  rs.activeQuality() = rs.qualityLevels()[static_cast<size_t>(rs.qualityIndex())];
  return true;
}

}  // namespace engine

/*
 * Turns a constant table of looks into procedural skybox materials on the first request and hands
 * out the same list afterwards. The rain test reads its answer back from the finished material, so
 * the table is used only while building.
 */
#include "scenes/sky_library.h"

namespace game {

namespace {

// A row's position in the table becomes the sky's index, so inserting or reordering rows changes
// what stored indexes refer to. Add new skies at the end.
struct SkyLook {
  const char* name;
  engine::Color zenith;
  engine::Color horizon;
  engine::Color ground;
  float exposure;
  float clouds;  // cover, 0 clear to 1 overcast
  bool rainy;
};

// Clear noon, overcast rain, warm evening, heavy storm, hazy morning.
constexpr SkyLook kSkies[] = {
    {"ClearNoon", {0.23f, 0.45f, 0.82f, 1}, {0.70f, 0.82f, 0.95f, 1}, {0.33f, 0.31f, 0.28f, 1}, 1.0f, 0.3f, false},
    {"Rain", {0.36f, 0.39f, 0.44f, 1}, {0.62f, 0.64f, 0.67f, 1}, {0.25f, 0.25f, 0.25f, 1}, 0.8f, 0.95f, true},
    {"Evening", {0.20f, 0.25f, 0.52f, 1}, {0.98f, 0.62f, 0.38f, 1}, {0.30f, 0.22f, 0.20f, 1}, 0.95f, 0.45f, false},
    {"Storm", {0.18f, 0.20f, 0.25f, 1}, {0.42f, 0.45f, 0.50f, 1}, {0.17f, 0.17f, 0.18f, 1}, 0.7f, 1.0f, true},
    {"HazyMorning", {0.42f, 0.58f, 0.80f, 1}, {0.90f, 0.88f, 0.82f, 1}, {0.36f, 0.34f, 0.30f, 1}, 1.05f, 0.15f, false},
};

}  // namespace

const std::vector<std::shared_ptr<engine::Material>>& SkyMaterials() {
  static const std::vector<std::shared_ptr<engine::Material>> skies = [] {
    std::vector<std::shared_ptr<engine::Material>> made;
    for (const SkyLook& look : kSkies) {
      auto sky = engine::Material::Create("Skybox/Procedural", look.zenith);
      sky->name = look.name;
      sky->SetColor("_SkyTint", look.zenith);
      sky->SetColor("_HorizonColor", look.horizon);
      sky->SetColor("_GroundColor", look.ground);
      sky->SetFloat("_Exposure", look.exposure);
      sky->SetFloat("_Clouds", look.clouds);
      sky->SetFloat("_Rain", look.rainy ? 1.0f : 0.0f);
      made.push_back(std::move(sky));
    }
    return made;
  }();
  return skies;
}

bool IsRainySky(int index) {
  const auto& skies = SkyMaterials();
  // Negative values are refused before the cast to an unsigned type, where -1 would become a huge
  // index. With five skies, -1 and 5 both give false.
  if (index < 0 || index >= static_cast<int>(skies.size())) return false;
  return skies[static_cast<size_t>(index)]->GetFloat("_Rain") > 0.5f;
}

}  // namespace game

// One-shot set-ups: random skies and textures over every pick, layers and tags, and the
// background sound holder across scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "effects/scene_setups.h"
#include "effects_world.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Material;

// Runs components that act once when they start and checks what they leave behind in the render
// settings, a material, an object's layer and tag, or the set of living objects. Their fields are
// filled between AddComponent and the next world.Frame(), because that frame is when they act.
// Random picks are covered by looping over seeds and resetting the shared sky or texture in each
// round. The last test instead follows one sound holder through three scene loads.
class Setups : public testing::EffectsWorld {
 protected:
  // The materials look alike but are separate objects, so comparing pointers tells which one was
  // picked.
  static std::vector<std::shared_ptr<Material>> Skies(int n) {
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < n; ++i) out.push_back(Material::Create("Skybox", engine::Color::white()));
    return out;
  }
  // Finds a material by identity, not by its contents; -1 when it is not in the list.
  static int IndexOf(const std::vector<std::shared_ptr<Material>>& list, const std::shared_ptr<Material>& m) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == m) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(Setups, EachOfTheFiveSkiesComesUpAndOnlyTheSecondAndFourthBringRain) {
  const auto skies = Skies(6);  // a sixth is never picked
  std::set<int> seen;
  // Goes on after five skies have been seen, so a pick of the sixth would still have a chance to
  // show up.
  for (uint32_t seed = 1; seed < 60 && seen.size() < 6; ++seed) {
    engine::Random::InitState(seed);
    // Cleared so that the sky of the round before cannot pass for this round's pick.
    engine::RenderSettings::SetSkybox(nullptr);
    GameObject& rain = GameObject::Create("Rain");
    rain.SetActive(false);
    auto& sky = GameObject::Create("Sky").AddComponent<RandSkybox>();
    sky.skyBoxes = skies;
    sky.rain = &rain;
    world.Frame();
    const int pick = IndexOf(skies, engine::RenderSettings::skybox());
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, 5);
    // Indices count from 0, so 1 and 3 are the second and fourth skies.
    EXPECT_EQ(rain.activeSelf(), pick == 1 || pick == 3) << "sky " << pick;
    seen.insert(pick);
  }
  EXPECT_EQ(seen.size(), 5u);
}

// With one entry in the list, a pick beyond its end must change nothing and log no error, while a
// pick of entry 0 is applied.
TEST_F(Setups, AShortListLeavesTheSkyOrTextureAsItWas) {
  const auto keep = Material::Create("Skybox", engine::Color::white());
  const auto only = Skies(1);
  auto mat = Material::Create("Standard", engine::Color::white());
  const auto before = std::make_shared<engine::Texture2D>(1, 1);
  const auto onlyTexture = std::make_shared<engine::Texture2D>(1, 1);
  int skiesKept = 0, texturesKept = 0;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    engine::Random::InitState(seed);
    engine::RenderSettings::SetSkybox(keep);
    mat->mainTexture = before;
    GameObject& rain = GameObject::Create("Rain");
    rain.SetActive(false);
    auto& sky = GameObject::Create("Sky").AddComponent<RandSkybox>();
    sky.skyBoxes = only;
    sky.rain = &rain;
    auto& tex = GameObject::Create("Board").AddComponent<AssignRandTex>();
    tex.mat = mat;
    tex.tex = {onlyTexture};
    world.Frame();
    if (engine::RenderSettings::skybox() == keep) ++skiesKept;
    else EXPECT_EQ(engine::RenderSettings::skybox(), only[0]);
    if (mat->mainTexture == before) ++texturesKept;
    else EXPECT_EQ(mat->mainTexture, onlyTexture);
  }
  // Some of the 39 seeds must pick past the end, otherwise the case this test is about was never
  // reached.
  EXPECT_GT(skiesKept, 0);
  EXPECT_GT(texturesKept, 0);
  EXPECT_EQ(Errors(), 0u) << FirstError();
}

TEST_F(Setups, LayerAndTagAreSetWhenTheyStart) {
  GameObject& o = GameObject::Create("decor");
  o.AddComponent<AssignLayer>().layer = 2;
  o.AddComponent<AssignTag>().tag = "Finish";
  world.Frame();
  EXPECT_EQ(o.layer, 2);
  EXPECT_TRUE(o.CompareTag("Finish"));
}

TEST_F(Setups, TheFirstBackgroundSoundPlaysOnAcrossScenesAndLaterCopiesRemoveThemselves) {
  // Scenes A and B both build a holder, so loading B brings a second controller while the first is
  // still alive.
  auto scene = [](engine::Scene&) {
    GameObject& holder = GameObject::Create("BgSound");
    auto& music = holder.AddComponent<engine::AudioSource>();
    music.clip = engine::SoundLibrary::Get("MenuMusic");
    music.loop = true;
    music.playOnAwake = true;
    holder.AddComponent<BgSoundController>();
  };
  world.SetBuildList({{"A", scene}, {"B", scene}, {"Empty", [](engine::Scene&) {}}});
  world.LoadScene(0);
  world.Frame();
  BgSoundController* first = BgSoundController::instance;
  ASSERT_NE(first, nullptr);
  auto* music = first->gameObject().GetComponent<engine::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  world.LoadScene(1);
  // A few frames let the second copy notice the existing instance and be destroyed.
  world.RunFrames(3);
  EXPECT_EQ(BgSoundController::instance, first);
  EXPECT_TRUE(music->isPlaying());
  size_t holders = 0, playing = 0;
  // Objects already marked as destroyed may still be listed, so they are left out of the count.
  for (GameObject* o : world.AllObjects())
    if (o->name() == "BgSound" && !o->destroyed()) {
      ++holders;
      if (auto* s = o->GetComponent<engine::AudioSource>(); s && s->isPlaying()) ++playing;
    }
  EXPECT_EQ(holders, 1u);
  EXPECT_EQ(playing, 1u);
  // This scene has no holder of its own, so music heard here can only come from the one made in A.
  world.LoadScene(2);
  world.RunFrames(3);
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace game

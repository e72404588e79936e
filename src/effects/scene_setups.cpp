/*
 * Makes one-time changes when a scene's components start: a random sky or texture, a layer, a tag,
 * and one sound holder that outlives scene changes. The random picks draw an index first and then
 * check it against the list, so a short list gives a warning and no change. The sound holder is
 * tracked by a static pointer, which its own destruction or a new world resets to null.
 */
#include "effects/scene_setups.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace game {

namespace {
// With three entries and a pick of 4, the log reads "picked entry 4 of" the list, "which has 3".
void ReportShortList(const engine::Component& c, const char* list, size_t size, int pick) {
  engine::Debug::LogWarning(c.className() + " on " + c.gameObject().name() + ": picked entry " + std::to_string(pick) +
                            " of " + list + ", which has " + std::to_string(size) + "; left unchanged");
}

// The comma expression registers the hook while the program's statics are set up, and the constant
// just takes the value true. Without the reset, the static pointer could carry a holder from one
// world into the next.
const bool kHolderForgottenWithEachWorld =
    (engine::World::AddNewWorldHook([] { BgSoundController::instance = nullptr; }), true);
}  // namespace

const engine::ClassInfo& RandSkybox::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<RandSkybox>("RandSkybox")
          .Property("skyBoxes", [](const RandSkybox& c) { return std::to_string(c.skyBoxes.size()) + " skies"; })
          .Field("rain", &RandSkybox::rain));
  return info;
}
void RandSkybox::Start() {
  const int pick = engine::Random::Range(0, kChoices);
  if (pick < static_cast<int>(skyBoxes.size())) engine::RenderSettings::SetSkybox(skyBoxes[static_cast<size_t>(pick)]);
  else ReportShortList(*this, "skyBoxes", skyBoxes.size(), pick);
  // Rain goes by the drawn index alone, so the order of skyBoxes matters: entries 1 and 3 must be
  // the rainy skies.
  if (pick == 1 || pick == 3) {
    if (rain) rain->SetActive(true);
    else engine::Debug::LogError("RandSkybox on " + gameObject().name() + ": rain is missing");
  }
}

const engine::ClassInfo& AssignRandTex::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<AssignRandTex>("AssignRandTex")
          .Property("tex", [](const AssignRandTex& c) { return std::to_string(c.tex.size()) + " textures"; }));
  return info;
}
void AssignRandTex::Start() {
  const int pick = engine::Random::Range(0, kChoices);
  if (!mat) {
    engine::Debug::LogError("AssignRandTex on " + gameObject().name() + ": mat is missing");
    return;
  }
  // The texture is written into the shared material itself, so whatever else holds the same
  // material gets it too.
  if (pick < static_cast<int>(tex.size())) mat->mainTexture = tex[static_cast<size_t>(pick)];
  else ReportShortList(*this, "tex", tex.size(), pick);
}

const engine::ClassInfo& AssignLayer::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<AssignLayer>("AssignLayer").Field("layer", &AssignLayer::layer));
  return info;
}
void AssignLayer::Start() { gameObject().layer = layer; }

const engine::ClassInfo& AssignTag::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<AssignTag>("AssignTag").Field("tag", &AssignTag::tag));
  return info;
}
void AssignTag::Start() { gameObject().SetTag(tag); }

BgSoundController* BgSoundController::instance = nullptr;

const engine::ClassInfo& BgSoundController::StaticClass() {
  (void)kHolderForgottenWithEachWorld;
  static const engine::ClassInfo info = engine::ClassInfo::Of<BgSoundController>("BgSoundController");
  return info;
}
void BgSoundController::Awake() {
  // A holder takes over when there is none yet, when it is already the holder itself, or when the
  // recorded one has been destroyed. Otherwise this is a second copy and leaves before touching
  // the pointer.
  if (instance && instance != this && !instance->destroyed()) {
    duplicate_ = true;
    // Off at once, so its sound never starts beside the one already playing.
    gameObject().SetActive(false);
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}
// A copy's destruction must leave the pointer to the first holder in place. When the holder itself
// goes, the pointer is cleared so that a later Awake can take over.
void BgSoundController::OnDestroy() {
  if (instance == this && !duplicate_) instance = nullptr;
}

}  // namespace game

#pragma once
// One-shot set-ups made when a scene starts: a random sky (with rain on the rainy ones), a
// random texture, a layer, a tag, and the holder that keeps one background sound playing
// across scene changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
}  // namespace engine

namespace game {

// Picks one of the first five skies; the second and fourth bring `rain`.
class RandSkybox : public engine::Component {
  ENGINE_COMPONENT(RandSkybox)
 public:
  static constexpr int kChoices = 5;
  std::vector<std::shared_ptr<engine::Material>> skyBoxes;
  engine::GameObject* rain = nullptr;
  void Start() override;
};

// Gives `mat` one of the first five textures of `tex`.
class AssignRandTex : public engine::Component {
  ENGINE_COMPONENT(AssignRandTex)
 public:
  static constexpr int kChoices = 5;
  std::shared_ptr<engine::Material> mat;
  std::vector<std::shared_ptr<engine::Texture2D>> tex;
  void Start() override;
};

class AssignLayer : public engine::Component {
  ENGINE_COMPONENT(AssignLayer)
 public:
  int layer = 0;
  void Start() override;
};

class AssignTag : public engine::Component {
  ENGINE_COMPONENT(AssignTag)
 public:
  std::string tag;
  void Start() override;
};

// The first holder made keeps its object (a background sound) alive across scenes; a later
// copy, made when a scene with one loads again, removes its own object before it can play.
class BgSoundController : public engine::Component {
  ENGINE_COMPONENT(BgSoundController)
 public:
  static BgSoundController* instance;
  void Awake() override;
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
};

}  // namespace game

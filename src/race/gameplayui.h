#pragma once
// The second, simpler in-race interface: its own pause panel, restart and menu buttons.
// Its timed steps run on real time, so they go on while its pause holds the time scale at 0.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "race/scene_refs.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class gameplayui : public engine::Component {
  ENGINE_COMPONENT(gameplayui)

 public:
  engine::GameObject* loadingpanel = nullptr;  // shown on the way to a scene without an ad
  engine::GameObject* loadingad = nullptr;     // shown on the way to the main menu with an ad
  engine::GameObject* bike1 = nullptr;
  engine::GameObject* bike2 = nullptr;
  engine::GameObject* bike3 = nullptr;
  engine::GameObject* bike4 = nullptr;
  engine::AudioSource* buttonsound = nullptr;
  engine::GameObject* pausepanel = nullptr;

  // Buttons.
  void pauseBtn();
  void resumebtn();
  void restartbtn();
  void menubtn();
  // The two ways to the main menu, offline and online.
  engine::Sequence Showloadingscreen();
  engine::Sequence showadscreen();

  void Start() override;

 private:
  void SetBikesKinematic(bool on);
  MissingReferences missing_;
};

}  // namespace game

#pragma once
// The game-mode screen: highlight the chosen mode, then go on to the level selection.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class ModeSelection : public engine::Component {
  ENGINE_COMPONENT(ModeSelection)

 public:
  std::vector<engine::GameObject*> outlines;  // entry m - 1 highlights mode m
  engine::GameObject* select = nullptr;       // the select button
  engine::AudioSource* click = nullptr;

  void BtnMode(int num);
  void BtnSelect();
  void BtnBack();
};

}  // namespace game

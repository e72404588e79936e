#pragma once
// Three small alternative switches for menu buttons: icon swaps (`volumed`), a music switch
// (`music`) and a sound switch (`sounds`). They write their own keys "music" and "sounds",
// which are not the settings "Music" and "Sounds".
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class volumed : public engine::Component {
  ENGINE_COMPONENT(volumed)

 public:
  engine::GameObject* son = nullptr;
  engine::GameObject* soff = nullptr;
  engine::GameObject* mon = nullptr;
  engine::GameObject* moff = nullptr;

  void sonbtn();
  void soffbtn();
  void monbtn();
  void moffbtn();
};

class music : public engine::Component {
  ENGINE_COMPONENT(music)

 public:
  static bool musictest;

  engine::AudioSource* BG = nullptr;
  engine::GameObject* moff = nullptr;

  void MusicON();
  void MusicOFF();
};

class sounds : public engine::Component {
  ENGINE_COMPONENT(sounds)

 public:
  static bool soundtest;

  engine::AudioSource* playbutton = nullptr;
  engine::AudioSource* simplebutton = nullptr;
  engine::GameObject* soff = nullptr;

  void soundON();
  void soundOFF();
};

}  // namespace game

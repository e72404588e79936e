#pragma once
// The menus' named-sound service: plays and stops sounds by name and vibrates the device.
// It lives for the whole run; the first copy created wins and later copies (one per menu
// scene that carries it) remove their own objects when they are created.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
}

namespace game {

// One named sound of the service. Everything but `source` is scene data; the service makes
// the source when it starts.
struct Sound {
  std::string name;
  engine::AudioClipPtr clip;
  float volum = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  engine::AudioSource* source = nullptr;
};

class AudioManager : public engine::Component {
  ENGINE_COMPONENT(AudioManager)

 public:
  // The live service; set by the first copy.
  static AudioManager* instance;

  // Entry 0 is the background music.
  std::vector<Sound> sounds;
  bool isSoundMute = false;
  bool canVibrate = true;

  void Play(const std::string& name);
  void Stop(const std::string& name);
  void BgController(bool play);
  void KillAllSounds();
  // Vibrates on every second call (see canVibrate).
  void Vibrate();

  void Awake() override;
  void OnDestroy() override;

 private:
  Sound* FindSound(const std::string& name);
  bool duplicate_ = false;
};

}  // namespace game

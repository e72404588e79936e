#include "riders/start_cam.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "race/play.h"

namespace game {

using engine::Debug;
using engine::GameObject;

const engine::ClassInfo& StartCam::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<StartCam>("StartCam")
                                            .Op("ChangeCam", &StartCam::ChangeCam)
                                            .Op("FalseThis", &StartCam::FalseThis)
                                            .Field("i", &StartCam::i);
  return info;
}

void StartCam::Start() {
  i = 0;
  Invoke("ChangeCam", kStepSeconds);
}

GameObject* StartCam::Countdown() {
  GameObject* countdown = GameObject::Find("321");
  if (!countdown) Debug::LogError("StartCam: no active object named 321; the intro stops");
  return countdown;
}

GameObject* StartCam::Step(GameObject* parent, int index, const char* what) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().GetChild(index);
  if (!t) {
    Debug::LogError(std::string("StartCam: ") + what + " has no child " + std::to_string(index) + "; the intro stops");
    return nullptr;
  }
  return &t->gameObject();
}

void StartCam::Fade() {
  // The fade only covers the cut: without a race controller the cameras still switch.
  if (play::playScript)
    play::playScript->SpeedFading();
  else
    Debug::LogError("StartCam: no race controller to fade the screen");
}

void StartCam::ChangeCam() {
  GameObject* countdown = Countdown();
  GameObject* camera = Step(&gameObject(), i, "the intro camera group");
  GameObject* step = Step(countdown, i, "321");
  if (!camera || !step) return;
  camera->SetActive(false);
  step->SetActive(false);
  ++i;
  Fade();
  camera = Step(&gameObject(), i, "the intro camera group");
  step = Step(countdown, i, "321");
  if (!camera || !step) return;
  camera->SetActive(true);
  step->SetActive(true);
  Invoke(i < 2 ? "ChangeCam" : "FalseThis", kStepSeconds);
}

void StartCam::FalseThis() {
  GameObject* countdown = Countdown();
  GameObject* shown = Step(countdown, i, "321");
  GameObject* last = Step(countdown, i + 1, "321");
  if (!shown || !last) return;
  shown->SetActive(false);
  last->SetActive(true);
  Fade();
  if (play::playScript)
    play::playScript->CallStartAI();
  else
    Debug::LogError("StartCam: no race controller to start the rivals");
  gameObject().SetActive(false);
}

}  // namespace game

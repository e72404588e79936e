#pragma once
// The race timer: a repeating 50-second countdown in a label of the race scene. Online, a
// panel behind the label shows for the last five seconds of each cycle; offline the count
// starts again at 50 when it reaches 5. The race controller stops and restarts it through
// `timerIsRunning` (pause, resume, result panels).
#include <cstdint>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace engine {
class GameObject;
}

namespace game {

class TimeCount : public engine::Component {
  ENGINE_COMPONENT(TimeCount)

 public:
  // The live timer of the race scene; set when it starts.
  static TimeCount* instance;

  static constexpr float kCycleSeconds = 50.0f;

  float timeRemaining = kCycleSeconds;
  bool timerIsRunning = true;
  // While set, the next frame clears it and counts nothing.
  bool LevelCompleteBool = false;
  // While set, the five-second panel is not shown.
  bool showAdsText = false;
  engine::GameObject* AdTimerText = nullptr;    // carries the label
  engine::GameObject* AdTimerTextBG = nullptr;  // the five-second panel

  void ResetTimer();

  // The label's text for a whole number of seconds: at least two digits ("50", "07", "00").
  static std::string FormatSeconds(int32_t seconds);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  MissingReferences missing_;
  // The label's words for the second last shown, kept so a frame that shows the same second
  // does not format it again.
  int32_t formattedSecond_ = 0;
  std::string formatted_;
  bool haveFormatted_ = false;
};

}  // namespace game

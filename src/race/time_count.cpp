/*
 * Runs a countdown that starts over by itself and writes it to a label. Update takes off the frame
 * time, rounds to a whole second and refreshes the text, then uses that same rounded second to
 * choose between a reset and the panel. ResetTimer hides the panel and refills the count, but
 * leaves timerIsRunning as it is.
 */
#include "race/time_count.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"

namespace game {

TimeCount* TimeCount::instance = nullptr;

const engine::ClassInfo& TimeCount::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<TimeCount>("TimeCount")
                                                      .Op("ResetTimer", &TimeCount::ResetTimer)
                                                      .Field("timeRemaining", &TimeCount::timeRemaining)
                                                      .Field("timerIsRunning", &TimeCount::timerIsRunning)
                                                      .Field("LevelCompleteBool", &TimeCount::LevelCompleteBool)
                                                      .Field("showAdsText", &TimeCount::showAdsText)
                                                      .Field("AdTimerText", &TimeCount::AdTimerText)
                                                      .Field("AdTimerTextBG", &TimeCount::AdTimerTextBG));
  return info;
}

std::string TimeCount::FormatSeconds(int32_t seconds) {
  char buffer[16];
  // The sign is printed apart from the padded number, so -7 becomes "-07" and keeps its two
  // digits.
  std::snprintf(buffer, sizeof buffer, "%s%02d", seconds < 0 ? "-" : "", std::abs(seconds));
  return buffer;
}

void TimeCount::Start() {
  instance = this;
  timerIsRunning = true;
  timeRemaining = kCycleSeconds;
}

// A newer timer may already have taken the pointer in its Start, and then it must be kept.
void TimeCount::OnDestroy() {
  // The next race scene brings its own timer; nothing may reach this one once it is gone.
  if (instance == this) instance = nullptr;
}

void TimeCount::ResetTimer() {
  if (missing_.Present(AdTimerTextBG, *this, "AdTimerTextBG")) AdTimerTextBG->SetActive(false);
  showAdsText = false;
  timeRemaining = kCycleSeconds;
}

void TimeCount::Update() {
  if (!timerIsRunning || LevelCompleteBool) {
    LevelCompleteBool = false;
    return;
  }
  if (timeRemaining <= 0.0f) return;
  timeRemaining -= engine::Time::deltaTime;
  // Values between 4.5 and 5.5 give 5, and 0.5 already gives 0, so a cycle can restart up to half
  // a second before the count runs out.
  const int32_t shown = engine::Mathf::RoundToInt(timeRemaining);  // halves to even

  auto* label = AdTimerText ? AdTimerText->GetComponent<engine::Text>() : nullptr;
  if (!missing_.Present(label, *this, "the text label of AdTimerText")) return;
  // The flag is needed because formattedSecond_ starts at 0, which is also a second the timer can
  // show.
  if (!haveFormatted_ || shown != formattedSecond_) {
    formatted_ = FormatSeconds(shown);
    formattedSecond_ = shown;
    haveFormatted_ = true;
  }
  if (label->text != formatted_) label->text = formatted_;

  if (shown == 0) ResetTimer();
  if (shown == 5 && !showAdsText) {
    // Offline, the first frame that rounds to 5 refills the count to 50 and the panel stays off.
    if (DeviceOnline()) {
      if (missing_.Present(AdTimerTextBG, *this, "AdTimerTextBG")) AdTimerTextBG->SetActive(true);
    } else {
      ResetTimer();
    }
  }
}

}  // namespace game

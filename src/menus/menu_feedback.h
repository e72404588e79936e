#pragma once
// The feedback most menu buttons begin with: the click when "Sounds" is on, then a vibration
// (every second one, by the sound service's rule) when "VibrateMode" is on.
namespace game::MenuFeedback {

// The click only.
void Click();
// The click, then the vibration.
void Full();

}  // namespace game::MenuFeedback

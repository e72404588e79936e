#pragma once
// The feedback the garage's buttons give, through the menus' sound service.
namespace game::garage_feedback {

// A click when "Sounds" reads 1, then a vibration through the sound service when
// "VibrateMode" reads 1.
void Full();
// The vibration step alone.
void Vibration();
// The device's own vibration when "VibrateMode" reads 1 (the arrows skip the sound service).
void DeviceVibration();

}  // namespace game::garage_feedback

#pragma once
// The device's vibration motor, as game code calls it.
namespace engine {

struct Handheld {
  static void Vibrate();
};

}  // namespace engine

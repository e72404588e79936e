#pragma once
// A simulated-clock world with a fresh in-memory settings store, game state and log for the
// riders' components, and helpers to build their small fixture scenes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace engine {
class BikeController;
class Rigidbody;
}  // namespace engine

namespace game::testing {

class RidersTest : public ::testing::Test {
 protected:
  RidersTest();
  ~RidersTest() override;

  // Builds the scene and runs the frame in which its components start; scene time counts
  // from that frame.
  void Build(const std::function<void()>& build);
  // Frames of `seconds` each (the simulated clock's frame time).
  void UseFrameSeconds(double seconds);
  void Frames(int n) { world.RunFrames(n); }
  // Runs frames until at least this much scene time has passed.
  void RunTo(double seconds);
  double sceneTime() const { return engine::Time::time - startTime_; }
  static bool Logged(std::string_view text) { return engine::LogSink::Instance().Contains(text); }

  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
  double startTime_ = 0;
};

// A bike with a controller. Without a body nothing moves it: speed, revs and shift power
// read 0 and the inputs stay as written. With one it floats (no gravity) unless asked.
engine::GameObject& MakeBike(const std::string& name, bool withBody = false, bool gravity = false);
engine::BikeController& ControllerOf(engine::GameObject& bike);
engine::Rigidbody& BodyOf(engine::GameObject& bike);
// A flat static floor 200 m across with its top at y = 0.
engine::GameObject& MakeFloor();

}  // namespace game::testing

#pragma once
// Runs a World in a game window: each step takes the window's events (keys, mouse, touches,
// focus), runs one frame of the game, draws it and shows it at the display's rate. While the
// application is paused (the window lost focus or was minimised) no frames run; the game
// resumes where it was when the window comes back.
#include <memory>
#include <string>

#include "platform/window/frame_renderer.h"
#include "platform/window/frame_time_log.h"
#include "platform/window/game_window.h"
#include "platform/window/sdl_input.h"

namespace engine {

class World;

class WindowRunner {
 public:
  WindowRunner(World& world, GameWindow& window);
  ~WindowRunner();

  // Makes the drawer (the window's GL context must be current) and sets up input, the keyboard
  // layout and, when `withAudio`, sound output (a missing audio device only logs a line).
  bool Init(bool withAudio, std::string& error);
  // One frame; false once the player closed the window or the game asked to quit.
  bool Step();
  // Steps until then; returns the number of frames run.
  long Run();

  // The frame-rate counter at the top-left corner; the times are logged either way.
  void ShowFrameRate(bool show) { showFrameRate_ = show; }
  const FrameTimeLog& frameTimes() const { return frameTimes_; }
  FrameRenderer& renderer() { return *renderer_; }
  SdlInputTranslator& input() { return input_; }
  bool audioOpen() const { return audioOpen_; }

 private:
  World& world_;
  GameWindow& window_;
  std::unique_ptr<FrameRenderer> renderer_;
  SdlInputTranslator input_;
  bool audioOpen_ = false;
  bool quit_ = false;
  uint64_t lastFrameTicks_ = 0;
  bool showFrameRate_ = false;
  FrameTimeLog frameTimes_;
  uint64_t lastStepCounter_ = 0;
};

}  // namespace engine

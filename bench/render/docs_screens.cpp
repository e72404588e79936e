// Writes the pictures of docs/ again from the game as it is now, offscreen at 1280x720:
//   build/release/bench/render/docs_screens docs
// garage-bike1..4.png (each bike on the turntable), race-track1/-track4/-track6.png (the
// start of a race on three tracks), main-menu.png and kicked-rider.png (a rider going down in a race the
// autopilot rides, just after the kick).
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay_session.h"
#include "app/runtime.h"
#include "app/window_app.h"
#include "core/game_manager.h"
#include "feel/knockdown_flash.h"
#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/window/frame_renderer.h"
#include "platform/window/offscreen_context.h"

namespace {

// Renders each picture from a runtime of its own: open it, bring a scene to the wanted moment in
// game time, capture a frame, write it as PNG. The runtime lives until its picture function
// returns, so no scene carries over to the next picture. The OpenGL context is created once in
// main, before any picture, and outlasts them all. A picture that fails is reported, and the
// remaining ones are still attempted.
constexpr int kWidth = 1280, kHeight = 720;

template <typename T>
T* FirstComponent(engine::World& world) {
  // Takes the first match in the scene's object order and skips null entries; the result is null
  // if no object has the component.
  for (engine::GameObject* o : world.activeScene().objects())
    if (T* c = o ? o->GetComponent<T>() : nullptr) return c;
  return nullptr;
}

std::unique_ptr<app::Runtime> Fresh(std::string& error) {
  app::RuntimeOptions options;
  options.memoryPrefs = true;
  options.echoLog = false;
  auto rt = app::Runtime::Open(options, error);
  if (rt) {
    // Set before a scene is queued, to the same size Shot captures.
    engine::ScreenSize::Set(kWidth, kHeight);
    engine::InputSystem::Instance();
    engine::EventSystem::Instance();
  }
  return rt;
}

// Must be called while the caller's runtime is still open and main's context exists. Failure to
// start the renderer or write the file comes back through error.
bool Shot(const std::string& path, std::string& error) {
  engine::FrameRenderer renderer;
  if (!renderer.Init(error)) return false;
  engine::RgbaImage image = renderer.Capture(kWidth, kHeight);
  if (!engine::WritePng(path, image, error)) return false;
  std::printf("wrote %s\n", path.c_str());
  return true;
}

bool Garage(const std::string& dir, int bike, std::string& error) {
  auto rt = Fresh(error);
  if (!rt) return false;
  engine::World& world = rt->world();
  if (!app::QueueScene(world, "Garage", error)) return false;
  // The frame comes before the component search, which looks in the active scene.
  world.Frame();
  world.RunFor(0.5);
  auto* garage = FirstComponent<game::garagescript>(world);
  if (!garage) {
    error = "the garage has no garagescript";
    return false;
  }
  // Bikes count from 1 and the first needs no press: bike 3 means two presses, each followed by
  // 0.4 s of game time.
  for (int i = 1; i < bike; ++i) {
    garage->CallOperation("rightarrow");
    world.RunFor(0.4);
  }
  world.RunFor(1.5);
  return Shot(dir + "/garage-bike" + std::to_string(bike) + ".png", error);
}

bool MainMenu(const std::string& dir, std::string& error) {
  auto rt = Fresh(error);
  if (!rt) return false;
  engine::World& world = rt->world();
  if (!app::QueueScene(world, "0_MainMenu", error)) return false;
  world.Frame();
  world.RunFor(2.0);
  return Shot(dir + "/main-menu.png", error);
}

bool RaceStart(const std::string& dir, int level, const std::string& name, std::string& error) {
  auto rt = Fresh(error);
  if (!rt) return false;
  engine::World& world = rt->world();
  // Levels count from 0 while the file names count from 1, so level 3 gives track4. It is a static
  // value, so it is set for each picture, before the scene is queued.
  game::GameManager::currentLevel = level;
  if (!app::QueueScene(world, "4_Gamplay", error)) return false;
  world.Frame();
  world.RunFor(6.0);
  return Shot(dir + "/race-" + name + ".png", error);
}

bool Kicked(const std::string& dir, std::string& error) {
  auto rt = Fresh(error);
  if (!rt) return false;
  app::AutoplaySettings settings;
  settings.level = 0;
  app::AutoplaySession session(rt->world(), settings);
  if (!session.ReachMainMenu(error) || !session.LoadRace(error)) return false;
  int seen = 0;
  // 60 frames a second for 240 seconds gives at most 14,400 frames before giving up.
  for (int frame = 0; frame < 60 * 240; ++frame) {
    session.Frame();
    auto* flash = FirstComponent<game::KnockdownFlash>(rt->world());
    // The flash component may not be there yet; until it is, and its count has moved from zero,
    // the race just rides on.
    if (!flash || flash->knockdowns() == seen) continue;
    seen = flash->knockdowns();
    for (int i = 0; i < 8; ++i) session.Frame();  // the rider on the way down
    return Shot(dir + "/kicked-rider.png", error);
  }
  error = "no rider went down in four minutes of racing";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: docs_screens DIR\n");
    return 2;
  }
  std::string dir = argv[1], error;
  auto context = engine::OffscreenContext::Create(error);
  if (!context) {
    std::fprintf(stderr, "docs_screens: no OpenGL context: %s\n", error.c_str());
    return 1;
  }
  bool ok = true;
  // Each step gets an empty error string, so one failure's text cannot show up under another. Once
  // ok is false it stays so, and the program exits with 1.
  auto run = [&](const std::function<bool(std::string&)>& step) {
    std::string why;
    if (!step(why)) {
      std::fprintf(stderr, "docs_screens: %s\n", why.c_str());
      ok = false;
    }
  };
  run([&](std::string& e) { return MainMenu(dir, e); });
  for (int bike = 1; bike <= 4; ++bike) run([&](std::string& e) { return Garage(dir, bike, e); });
  run([&](std::string& e) { return RaceStart(dir, 0, "track1", e); });
  run([&](std::string& e) { return RaceStart(dir, 3, "track4", e); });
  run([&](std::string& e) { return RaceStart(dir, 5, "track6", e); });
  run([&](std::string& e) { return Kicked(dir, e); });
  return ok ? 0 : 1;
}

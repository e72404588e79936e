#pragma once
// A headless race with an autopilot for a player: the run starts as a player's does (the
// start-up scene hands over to the main menu), the level and bike are stored as the menus
// store them, and the race scene is loaded. Each frame the autopilot looks at the bike and
// the route and presses or lets go of the on-screen driving buttons through the event
// system, as fingers would; it never writes the bike's inputs itself. Once the race is
// decided and its result shown, the session can press the panel's way on (next level after a
// win, replay after a loss) and race again.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_pilot.h"
#include "app/autoplay_report.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class play;
}

namespace app {

struct AutoplaySettings {
  int level = 0;            // 0..14
  int bike = 1;             // 1..4, stored as "thatbike"
  double maxSeconds = 600;  // game seconds a race may take before it is given up undecided
  // Told every few seconds of race time how the ride goes (null: nothing is told).
  std::function<void(const std::string&)> trace;
  double traceEvery = 5;
  // When set, the wall time of each frame ridden (the racing phase) is appended, in seconds.
  std::vector<float>* raceFrameSeconds = nullptr;
};

enum class RacePhase {
  Loading,      // the race scene is on its way
  Countdown,    // built; the driving controls are not shown yet
  Racing,       // the autopilot rides
  Decided,      // won or lost; waiting for the result panel
  ResultShown,  // the result panel is open
  OutOfTime,    // the time limit passed undecided
};
const char* RacePhaseName(RacePhase p);

class AutoplaySession {
 public:
  AutoplaySession(engine::World& world, AutoplaySettings settings);
  ~AutoplaySession();

  // The start-up scene until it has handed over to "0_MainMenu" and its ad has gone. False
  // (with the reason) when the build list is empty; a start-up that never hands over is
  // reported in warnings() and the race goes ahead anyway.
  bool ReachMainMenu(std::string& error);
  // Stores the level and bike as the menus do and asks for "4_Gamplay".
  bool LoadRace(std::string& error);
  // One frame: the autopilot looks and presses, then the world runs the frame.
  void Frame();
  // Frames until the race's result is shown or its time is up; false when the race scene
  // never came up.
  bool RunRace(RaceReport& report, std::string& error);
  // After a shown result: presses the way on (the next level after a win, a replay after a
  // loss, playing again after the last level) and waits for the race scene to go.
  bool Continue(std::string& error);

  RacePhase phase() const { return phase_; }
  double raceTime() const;  // game seconds since the race's start step (0 before it)
  game::play* race() const;
  const Autopilot* pilot() const { return pilot_.get(); }
  // The longest stretch of the race the bike spent below kStallSpeed with its rider on it,
  // in game seconds, and when it began.
  double longestStall() const { return longestStall_; }
  double longestStallFrom() const { return longestStallFrom_; }
  static constexpr float kStallSpeed = 30;     // km/h
  static constexpr double kStallWarning = 5;   // seconds: a longer stall is reported in warnings()
  const std::string& warnings() const { return warnings_; }

 private:
  void Observe();
  void WatchForStalls();
  void Trace();
  void BeginRace();
  void Act();
  void Kick(const game::play& p, const std::string& side);
  // What the race wants crossed next: the open course checkpoint, else the finish line.
  engine::GameObject* NextGate(const game::play& p);
  // The driving buttons, by name: the order ReleaseAll lets go of them in.
  static constexpr const char* kHeldRoles[] = {"Brake", "Gas", "Left", "Right"};
  enum HeldRole { kBrake, kGas, kLeft, kRight };
  void Hold(HeldRole role, bool down);
  void ReleaseAll();
  engine::GameObject* Button(const char* role) const;
  static bool ShownInHierarchy(const engine::GameObject* o);
  bool ResultPanelShown() const;

  engine::World& world_;
  AutoplaySettings settings_;
  RacePhase phase_ = RacePhase::Loading;
  uint64_t raceSerial_ = 0;      // the controller object of the race being ridden
  uint64_t previousSerial_ = 0;  // the one before a reload, so its scene is not mistaken for the new one
  double raceStart_ = 0;
  double decidedAt_ = 0;
  double decidedReal_ = 0;
  double loadRequestedReal_ = 0;
  double nextTrace_ = 0;
  std::string result_ = "none";
  std::optional<int> place_;
  std::unique_ptr<Autopilot> pilot_;
  bool held_[4] = {};  // by HeldRole
  // Room for the rivals' places and speeds handed to the pilot, kept between frames.
  std::vector<engine::Vector3> rivalsScratch_, rivalVelocitiesScratch_;
  int gateLap_ = 1;            // the lap the finish line was last aimed at for
  bool finishBehind_ = false;  // a lap was just counted there
  double stallFrom_ = -1;       // race time the bike went slow, -1 while it is not
  double longestStall_ = 0;
  double longestStallFrom_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  std::string warnings_;
};

}  // namespace app

/*
 * Plays whole races the way a player would: it presses the game's own on-screen buttons through
 * the event system and reads the outcome from the scene. ReachMainMenu goes through the start-up,
 * LoadRace asks for a race, RunRace steps it to its end and fills the report, and Continue presses
 * on from the result panel so RunRace can be called again. Each step in RunRace goes through
 * Frame, which decides the buttons, advances the world and then moves the phase on from what the
 * world shows. The controller's serial number ties the session to one race, so a controller left
 * from the race before is not mistaken for the new one.
 */
#include "app/autoplay_session.h"

#include <cmath>
#include <vector>

#include "core/game_manager.h"
#include "menus/rate_us_script.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/player_prefs.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "race/play.h"
#include "riders/controller_bike_ravo.h"

namespace app {

using engine::GameObject;
using engine::Time;

namespace {
// LoadRace asks for the scene by this name and Observe waits for the same name to become the
// active scene.
constexpr const char* kRaceScene = "4_Gamplay";
constexpr const char* kMainMenu = "0_MainMenu";
// Simulated real seconds the steps without a game-time limit may take.
constexpr double kStartupLimit = 30;
constexpr double kLoadLimit = 30;
constexpr double kPanelLimit = 60;
constexpr double kContinueLimit = 30;
// Once a lap is counted, the finish line is not aimed at again until the bike is this far
// from it (its next lap brings it back).
constexpr float kFinishBehindMetres = 80;

// Searches depth first with the root itself included, and the first match in child order wins.
// Nothing here looks at whether the object is active, so a hidden button can be found too.
GameObject* FindBelow(GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (engine::Transform* child : root.transform().children())
    if (GameObject* found = FindBelow(child->gameObject(), name)) return found;
  return nullptr;
}

// The course checkpoint the race wants crossed next: the open one under the level's
// "ForFinish" (they open one at a time).
GameObject* OpenCheckpoint(const game::play& p) {
  // The range tests stand before the slot is read, and an empty slot ends the search as well: a
  // level without hurdles simply has no checkpoint.
  if (p.level < 0 || static_cast<size_t>(p.level) >= p.levels_hurdles.size() || !p.levels_hurdles[static_cast<size_t>(p.level)])
    return nullptr;
  engine::Transform* forFinish = p.levels_hurdles[static_cast<size_t>(p.level)]->transform().Find("ForFinish");
  if (!forFinish) return nullptr;
  for (engine::Transform* checkpoint : forFinish->children())
    if (checkpoint->gameObject().activeInHierarchy()) return &checkpoint->gameObject();
  return nullptr;
}

// The solid boxes that stand still in the race scene (props, hurdles, water), flat, as the
// autopilot steers round them. Anything on a body (the bikes, the riders) moves and is not one.
std::vector<PilotObstacle> StandingProps(engine::World& world) {
  std::vector<PilotObstacle> out;
  for (GameObject* root : world.activeScene().rootObjects())
    for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>()) {
      if (box->isTrigger || !box->enabled() || box->attachedRigidbody()) continue;
      const engine::Transform& t = box->transform();
      const engine::Vector3 size = box->size.get(), scale = t.lossyScale();
      PilotObstacle o;
      o.centre = t.TransformPoint(box->center.get());
      // A mirrored object has a negative scale, and without the absolute value its half width
      // would be negative: size 4 at scale -1.5 gives 3 metres either side of the centre.
      o.halfX = 0.5f * std::fabs(size.x * scale.x);
      o.halfZ = 0.5f * std::fabs(size.z * scale.z);
      // Only the turn about the vertical is kept. Pitch and roll are dropped, so a tilted box
      // counts with the footprint it would have standing level.
      o.yawDegrees = t.eulerAngles().y;
      out.push_back(o);
    }
  return out;
}

// A world with no presenter service counts as having no ad on screen.
bool AdOnScreen() {
  auto* presenter = engine::World::current().FindService<engine::FullScreenAdPresenter>();
  return presenter && presenter->showing();
}
}  // namespace

const char* RacePhaseName(RacePhase p) {
  switch (p) {
    case RacePhase::Loading: return "loading";
    case RacePhase::Countdown: return "countdown";
    case RacePhase::Racing: return "racing";
    case RacePhase::Decided: return "decided";
    case RacePhase::ResultShown: return "result shown";
    case RacePhase::OutOfTime: return "out of time";
  }
  // Reached only by a value outside the enum. With no default case above, a compiler can warn when
  // a new phase is left out.
  return "?";
}

AutoplaySession::AutoplaySession(engine::World& world, AutoplaySettings settings)
    : world_(world), settings_(settings) {}

AutoplaySession::~AutoplaySession() = default;

// Hands out the controller only while it is the very one BeginRace noted. A zero serial means no
// race has begun since the last load was asked for, so callers get null during loading and have to
// check for it.
game::play* AutoplaySession::race() const {
  game::play* p = game::play::playScript;
  return p && raceSerial_ != 0 && p->gameObject().serial() == raceSerial_ ? p : nullptr;
}

// Game time since BeginRace, so it stands still whenever game time does. The limits that must run
// out regardless use the real-time clock instead.
double AutoplaySession::raceTime() const { return raceSerial_ ? Time::time - raceStart_ : 0.0; }

// Fails only when the build list is empty. Running out of time merely adds a warning and still
// returns true, because LoadRace loads the race scene by itself and does not need the menu.
bool AutoplaySession::ReachMainMenu(std::string& error) {
  if (world_.buildList().empty()) {
    error = "the build list is empty";
    return false;
  }
  world_.LoadScene(0);
  const double start = Time::realtimeSinceStartup;
  while (Time::realtimeSinceStartup - start < kStartupLimit) {
    // A consent form waiting for the player gets the answer most players give.
    if (auto* network = world_.FindService<engine::PrimaryAdNetwork>(); network && network->consentFormShowing())
      network->AnswerConsentForm(true);
    world_.Frame();
    // A player waits for the start-up's ad to go before choosing a level.
    if (!world_.sceneLoadPending() && world_.activeScene().name() == kMainMenu && !AdOnScreen()) return true;
  }
  warnings_ += "the start-up scene did not hand over to " + std::string(kMainMenu) + " within " +
               std::to_string(static_cast<int>(kStartupLimit)) + " s; racing without it\n";
  return true;
}

bool AutoplaySession::LoadRace(std::string& error) {
  // Looked up first so that a missing scene is reported at once, before the settings, the saved
  // bike or the phase are touched.
  if (world_.BuildIndexOf(kRaceScene) < 0) {
    error = std::string("the build list has no scene \"") + kRaceScene + "\"";
    return false;
  }
  // What the level menu and the garage leave behind for the race scene.
  game::GameManager::currentLevel = settings_.level;
  engine::PlayerPrefs::SetInt("thatbike", settings_.bike);
  world_.LoadScene(kRaceScene);
  // The old serial has to be saved before it is cleared. Observe compares against it, and with the
  // two lines swapped it would hold zero, so the outgoing race's controller could pass for the new
  // one.
  previousSerial_ = raceSerial_;
  raceSerial_ = 0;
  phase_ = RacePhase::Loading;
  loadRequestedReal_ = Time::realtimeSinceStartup;
  // Two clocks start here: the engine's real time, which the limits in RunRace are measured on,
  // and the machine's steady clock, which gives the report its wall seconds.
  wallStart_ = std::chrono::steady_clock::now();
  return true;
}

// Null counts as hidden, so the controller's panels can be passed in without a check of their own.
bool AutoplaySession::ShownInHierarchy(const GameObject* o) { return o && o->activeInHierarchy(); }

bool AutoplaySession::ResultPanelShown() const {
  game::play* p = race();
  return p && (ShownInHierarchy(p->LevelCompleted) || ShownInHierarchy(p->LevelFailPanel) ||
               ShownInHierarchy(p->GameCompleted));
}

// Looks the button up afresh on each call, so no pointer is kept that could outlive its scene. The
// role is the object's name somewhere below the controls; null means no race, no controls or no
// such button.
GameObject* AutoplaySession::Button(const char* role) const {
  game::play* p = race();
  return p && p->BikeControls ? FindBelow(*p->BikeControls, role) : nullptr;
}

// Reads the controller directly, not through race(), which still returns null until the serial is
// set just below. Observe has already made sure that the controller exists.
void AutoplaySession::BeginRace() {
  game::play* p = game::play::playScript;
  raceSerial_ = p->gameObject().serial();
  raceStart_ = Time::time;
  result_ = "none";
  place_.reset();
  // Buttons looked up from here on belong to this race's controls, so the flags start with nothing
  // pressed and no releases are sent.
  for (bool& held : held_) held = false;
  phase_ = RacePhase::Countdown;
  nextTrace_ = 0;
  // Starts from the lap the race opens on. Any other value would look to NextGate like a lap just
  // counted, and the finish would be ignored until the bike was far from it.
  gateLap_ = p->myLap;
  finishBehind_ = false;
  stallFrom_ = -1;
  longestStall_ = longestStallFrom_ = 0;

  // The rivals' route is the course: it runs through the checkpoints and over the finish.
  std::vector<engine::Vector3> route;
  // The first rival with a waypoint container supplies the course and the rest are not looked at;
  // rivals without a controller, a route or a container are passed over.
  for (GameObject* rival : p->aiBikes) {
    auto* ai = rival ? rival->GetComponent<engine::AIVehicleController>() : nullptr;
    auto* container = ai && ai->route ? ai->route->GetComponent<engine::WaypointContainer>() : nullptr;
    if (!container) continue;
    for (engine::Transform* w : container->waypoints()) route.push_back(w->position());
    break;
  }
  auto* bike = p->myBike ? p->myBike->GetComponent<engine::BikeController>() : nullptr;
  // The autopilot presses nothing on a route of fewer than two points, so none is made then. Act
  // sees the empty pointer and holds the gas.
  if (route.size() < 2 || !bike) {
    warnings_ += "the race has no route for the rivals or no player's bike: the autopilot only holds the gas\n";
    pilot_.reset();
    return;
  }
  pilot_ = std::make_unique<Autopilot>(route, bike->chassis);
  pilot_->SetObstacles(StandingProps(world_));
}

// Moves the phase by at most one step a call. A race can go from Countdown straight to Decided,
// but the phases after the decision never lead back; only LoadRace and Continue start again at
// Loading.
void AutoplaySession::Observe() {
  game::GameManager& state = game::GameManager::Instance();
  switch (phase_) {
    case RacePhase::Loading: {
      game::play* p = game::play::playScript;
      // The scene's name alone is not enough: when one race follows another, the outgoing scene
      // has the same name. The differing serial is what shows that a new controller has arrived.
      if (!world_.sceneLoadPending() && world_.activeScene().name() == kRaceScene && p &&
          p->gameObject().serial() != previousSerial_)
        BeginRace();
      return;
    }
    case RacePhase::Countdown:
    case RacePhase::Racing: {
      game::play* p = race();
      if (!p) return;
      if (state.level_completed || state.game_over) {
        // If both flags are set, the win counts.
        result_ = state.level_completed ? "win" : "loss";
        // A finish stops the bike taking input; a deadly surface leaves it riding.
        auto* bike = p->myBike ? p->myBike->GetComponent<engine::BikeController>() : nullptr;
        if (bike && bike->stopInput && p->posCounter > 0) place_ = p->posCounter;
        // The race time goes into the report as the simulated seconds, while the real time next to
        // it starts the wait for the result panel.
        decidedAt_ = raceTime();
        decidedReal_ = Time::realtimeSinceStartup;
        phase_ = RacePhase::Decided;
        ReleaseAll();
        return;
      }
      // Tested after the decision, so a race decided on the very frame its time runs out still
      // keeps its result.
      if (raceTime() > settings_.maxSeconds) {
        decidedAt_ = raceTime();
        phase_ = RacePhase::OutOfTime;
        ReleaseAll();
        return;
      }
      // The controls coming into view mark the start of riding; until then Act presses no driving
      // button.
      if (phase_ == RacePhase::Countdown && ShownInHierarchy(p->BikeControls)) phase_ = RacePhase::Racing;
      return;
    }
    case RacePhase::Decided:
      if (ResultPanelShown()) phase_ = RacePhase::ResultShown;
      return;
    case RacePhase::ResultShown:
    case RacePhase::OutOfTime: return;
  }
}

// Sends an event only when the wanted state differs from the one recorded, so a button kept down
// is pressed once. The flag records what the event system accepted, not what the autopilot asked
// for.
void AutoplaySession::Hold(HeldRole role, bool down) {
  bool& held = held_[role];
  if (held == down) return;
  GameObject* button = Button(kHeldRoles[role]);
  if (!button) return;
  auto& events = engine::EventSystem::Instance();
  // A refused press (the button hidden or covered) is tried again next frame; a release
  // always counts, even when the press had already been cancelled.
  if (down) held = static_cast<bool>(events.Press(*button));
  else {
    events.Release(*button);
    held = false;
  }
}

// Clears each flag even when its button can no longer be found, as happens once race() returns
// null. Hold would leave such a flag set.
void AutoplaySession::ReleaseAll() {
  for (size_t role = 0; role < std::size(held_); ++role)
    if (held_[role]) {
      if (GameObject* button = Button(kHeldRoles[role])) engine::EventSystem::Instance().Release(*button);
      held_[role] = false;
    }
}

// An open checkpoint comes before the finish line. The call also updates the lap and the
// finish-behind flag, so it is not a pure look-up, and Trace calls it as well as Act.
GameObject* AutoplaySession::NextGate(const game::play& p) {
  if (GameObject* checkpoint = OpenCheckpoint(p)) return checkpoint;
  GameObject* finish = p.finishPoint;
  if (!finish || !finish->activeInHierarchy() || !p.myBike) return nullptr;
  // A lap just counted: the line is behind the bike until it comes round again.
  if (p.myLap != gateLap_) {
    gateLap_ = p.myLap;
    finishBehind_ = true;
  }
  const engine::Vector3 apart = finish->transform().position() - p.myBike->transform().position();
  // Height is left out of the distance. With the finish 30 m off in x and 70 m in z the bike is
  // about 76 m away and the line stays ignored; at 50 m and 70 m it is about 86 m and is aimed at
  // again.
  if (finishBehind_ && std::sqrt(apart.x * apart.x + apart.z * apart.z) > kFinishBehindMetres) finishBehind_ = false;
  return finishBehind_ ? nullptr : finish;
}

// Taps the kick button of that side the player sees (one pair per kicking bike shows).
void AutoplaySession::Kick(const game::play& p, const std::string& side) {
  if (!p.BikeControls) return;
  for (engine::Transform* child : p.BikeControls->transform().children()) {
    GameObject& button = child->gameObject();
    // Compares only the start of the name, so buttons with something after the side's name match
    // too. Only direct children are tried, and the first active one is tapped.
    if (button.activeInHierarchy() && button.name().rfind(side, 0) == 0) {
      engine::EventSystem::Instance().Click(button);
      return;
    }
  }
}

void AutoplaySession::Act() {
  // Every few race starts the rate-us prompt pauses the game; the autopilot answers LATER,
  // as a player going on would.
  if (game::RateUsScript* prompt = game::RateUsScript::instance; prompt && ShownInHierarchy(prompt->rateUsPopUp)) {
    // The driving buttons are let go before the prompt is answered, so none stays held through the
    // pause. Driving resumes on a later frame, once the prompt is gone.
    ReleaseAll();
    if (engine::Transform* later = prompt->rateUsPopUp->transform().Find("Later"))
      engine::EventSystem::Instance().Click(later->gameObject());
    return;
  }
  game::play* p = race();
  // Without this a button would stay held under an ad or after the controls are hidden. The
  // controller is tested before its controls are read.
  if (phase_ != RacePhase::Racing || !p || AdOnScreen() || !ShownInHierarchy(p->BikeControls)) {
    ReleaseAll();
    return;
  }
  GameObject* bikeObject = p->myBike;
  auto* bike = bikeObject ? bikeObject->GetComponent<engine::BikeController>() : nullptr;
  if (!bike) return;
  PilotButtons want;
  if (pilot_) {
    PilotView view;
    view.position = bikeObject->transform().position();
    view.forward = bikeObject->transform().forward();
    view.up = bikeObject->transform().up();
    // The bike reports km/h and the autopilot reckons in m/s: 90 becomes 25.
    view.speed = bike->forwardSpeed() / 3.6f;
    view.steeringNow = bike->steering;
    // The button's present value, which ramps while it is held. The autopilot compares it with the
    // steering it wants to choose between holding and letting go; a missing button or component
    // reads as zero.
    auto valueOf = [&](const char* role) {
      GameObject* b = Button(role);
      auto* c = b ? b->GetComponent<game::Controller_bike_ravo>() : nullptr;
      return c ? c->input : 0.0f;
    };
    view.leftValue = valueOf("Left");
    view.rightValue = valueOf("Right");
    // A frame with no game time would stop the autopilot's kick and recovery timers, so a sixtieth
    // of a second stands in for it.
    view.dt = Time::deltaTime > 0 ? Time::deltaTime : 1.0f / 60;
    view.riderDown = bike->crashed;
    // The two lists are borrowed from the session and handed back after the decision. Clearing
    // keeps their storage, so a frame need not allocate them anew.
    view.rivals = std::move(rivalsScratch_);
    view.rivals.clear();
    view.rivalVelocities = std::move(rivalVelocitiesScratch_);
    view.rivalVelocities.clear();
    for (GameObject* rival : p->aiBikes)
      if (rival && rival->activeInHierarchy()) {
        view.rivals.push_back(rival->transform().position());
        auto* body = rival->GetComponent<engine::Rigidbody>();
        // A rival without a body still gets an entry. The lists are matched by index, and a
        // skipped one would give every later rival its neighbour's velocity.
        view.rivalVelocities.push_back(body ? body->velocity() : engine::Vector3::zero());
      }
    if (GameObject* gate = NextGate(*p)) {
      view.hasGate = true;
      view.gate = gate->transform().position();
    }
    want = pilot_->Decide(view);
    rivalsScratch_ = std::move(view.rivals);
    rivalVelocitiesScratch_ = std::move(view.rivalVelocities);
  } else {
    want.gas = true;
  }
  // All four go through Hold on each driving frame, wanted or not, since a button is let go only
  // when Hold is told so.
  Hold(kGas, want.gas);
  Hold(kBrake, want.brake);
  Hold(kLeft, want.left);
  Hold(kRight, want.right);
  // Reset and kicks are single taps, so they use Click and have no held flag to keep.
  if (want.reset && p->resetbtn) engine::EventSystem::Instance().Click(*p->resetbtn);
  if (want.kickLeft || want.kickRight) Kick(*p, want.kickRight ? "KickRight" : "KickLeft");
}

// The order matters: the buttons are set from the state the last frame left, the world then steps
// with them, and only afterwards is the phase read. The stall watch and the trace come last
// because they go by that new phase.
void AutoplaySession::Frame() {
  Act();
  world_.Frame();
  Observe();
  WatchForStalls();
  Trace();
}

// A negative start time means no stall is running. Leaving the Racing phase or being knocked off
// also ends a stall, because both make the bike count as not slow.
void AutoplaySession::WatchForStalls() {
  game::play* p = race();
  auto* bike = p && p->myBike ? p->myBike->GetComponent<engine::BikeController>() : nullptr;
  // A rider knocked off is down for its rest time whatever the autopilot does: that is not
  // a stall of the autopilot's making.
  const bool slow = phase_ == RacePhase::Racing && bike && !bike->crashed && bike->speed() < kStallSpeed;
  const double now = raceTime();
  if (slow && stallFrom_ < 0) stallFrom_ = now;
  // Kept up to date while the stall lasts. Slow from 12.0 s to 15.5 s leaves a longest stall of
  // 3.5 s starting at 12.0 s.
  if (stallFrom_ >= 0 && now - stallFrom_ > longestStall_) {
    longestStall_ = now - stallFrom_;
    longestStallFrom_ = stallFrom_;
  }
  if (slow) return;
  // The warning is written once, when the stall ends, so it can give the full length.
  if (stallFrom_ >= 0 && now - stallFrom_ > kStallWarning) {
    char line[160];
    std::snprintf(line, sizeof line, "the bike stayed below %.0f km/h for %.1f s from %.1f s of the race\n",
                  static_cast<double>(kStallSpeed), now - stallFrom_, stallFrom_);
    warnings_ += line;
  }
  stallFrom_ = -1;
}

void AutoplaySession::Trace() {
  game::play* p = race();
  if (!settings_.trace || !p || raceTime() < nextTrace_) return;
  // Steps on from the last due time rather than from now, so late frames do not add up: with a
  // line every 0.5 s, one due at 1.0 and written at 1.01 is followed by one due at 1.5.
  nextTrace_ += settings_.traceEvery;
  char line[256];
  auto* bike = p->myBike ? p->myBike->GetComponent<engine::BikeController>() : nullptr;
  engine::Vector3 at = p->myBike ? p->myBike->transform().position() : engine::Vector3{};
  GameObject* gate = NextGate(*p);
  std::snprintf(line, sizeof line,
                "%7.2f s %-9s lap %d/%d pos %s at (%.0f, %.0f, %.0f) %.0f km/h waypoint %d allowed %.0f km/h checkpoint %s%s%s%s",
                raceTime(), RacePhaseName(phase_), p->myLap, p->totalLaps, p->posText ? p->posText->text.c_str() : "-", at.x, at.y, at.z, bike ? bike->speed() : 0.0f,
                pilot_ ? pilot_->waypoint() : -1, pilot_ ? pilot_->allowedSpeed() * 3.6f : 0.0f,
                gate ? gate->name().c_str() : "-", pilot_ && pilot_->backingOff() ? " backing off" : "",
                bike && bike->crashed ? " rider down" : "", game::GameManager::Instance().wrongWay ? " wrong way" : "");
  settings_.trace(line);
}

// Expects LoadRace or a successful Continue just before it. It returns false only when the race
// scene does not come up; a race that runs out of time or never shows its panel still fills the
// report and leaves a warning.
bool AutoplaySession::RunRace(RaceReport& report, std::string& error) {
  // Game time can stand still (a full-screen ad, a frozen time scale): the real-time net
  // below ends the race undecided rather than running for ever.
  const double realLimit = settings_.maxSeconds * 3 + 120;
  while (phase_ != RacePhase::ResultShown && phase_ != RacePhase::OutOfTime) {
    // The phase is read before the frame runs, so loading and countdown frames are left out while
    // the frame that decides the race is still timed.
    if (settings_.raceFrameSeconds && phase_ == RacePhase::Racing) {
      const auto start = std::chrono::steady_clock::now();
      Frame();
      settings_.raceFrameSeconds->push_back(
          std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count());
    } else {
      Frame();
    }
    const double real = Time::realtimeSinceStartup;
    if (phase_ == RacePhase::Loading && real - loadRequestedReal_ > kLoadLimit) {
      error = std::string("the race scene \"") + kRaceScene + "\" did not come up with a race controller";
      return false;
    }
    // The result is already known here, so the report is still filled. The phase stays Decided,
    // though, and Continue will refuse to go on from it.
    if (phase_ == RacePhase::Decided && real - decidedReal_ > kPanelLimit) {
      warnings_ += "the result panel did not open within " + std::to_string(static_cast<int>(kPanelLimit)) + " s\n";
      break;
    }
    // Counted from the load request, so loading time is included: a 300 s race gets 300 * 3 + 120
    // = 1020 s. A decided race is left to the panel limit above.
    if (phase_ != RacePhase::Decided && real - loadRequestedReal_ > realLimit) {
      warnings_ += "the race's game time stood still; given up after " + std::to_string(static_cast<int>(realLimit)) +
                   " s\n";
      decidedAt_ = raceTime();
      phase_ = RacePhase::OutOfTime;
    }
  }
  game::play* p = race();
  // If the controller has gone, the level asked for stands in and the laps are reported as zero.
  report.level = p ? p->level : settings_.level;
  report.bike = engine::PlayerPrefs::GetInt("thatbike");
  report.laps = p ? p->totalLaps : 0;
  report.result = result_;
  report.place = place_;
  report.simSeconds = decidedAt_;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  report.coins = engine::PlayerPrefs::GetInt("Coins");
  report.levelAt = engine::PlayerPrefs::GetInt("levelAt");
  FillRaceTally(report);
  return true;
}

// Goes on by the button a player would use: the next level after a win, the replay button if the
// whole game is completed, a restart after a loss. Success leaves the session as LoadRace does,
// waiting for a new controller, so RunRace can follow directly.
bool AutoplaySession::Continue(std::string& error) {
  game::play* p = race();
  if (phase_ != RacePhase::ResultShown || !p) {
    error = std::string("there is no result panel to go on from (the race is ") + RacePhaseName(phase_) + ")";
    return false;
  }
  const bool won = result_ == "win";
  GameObject* way = won ? (ShownInHierarchy(p->GameCompleted) ? p->playagnlast : p->nxtlvl) : p->FailRestart;
  const char* name = won ? (ShownInHierarchy(p->GameCompleted) ? "playagnlast" : "nxtlvl") : "FailRestart";
  if (!way) {
    error = std::string("the race controller has no ") + name + " button";
    return false;
  }
  std::string why;
  const double start = Time::realtimeSinceStartup;
  while (Time::realtimeSinceStartup - start < kContinueLimit) {
    // A player waits for the ad to end before reaching for the panel.
    if (!AdOnScreen()) {
      // A click can be refused. The reason is kept and the click tried again after the next frame,
      // so the final error names only the latest obstacle.
      engine::UIActionResult r = engine::EventSystem::Instance().Click(*way);
      if (r) {
        previousSerial_ = raceSerial_;
        raceSerial_ = 0;
        phase_ = RacePhase::Loading;
        loadRequestedReal_ = Time::realtimeSinceStartup;
        wallStart_ = std::chrono::steady_clock::now();
        return true;
      }
      why = r.reason;
    } else {
      why = "a full-screen ad stayed on screen";
    }
    // Steps the world directly, without Act or Observe: no driving button is touched and the phase
    // stays put while it waits for the ad or the button.
    world_.Frame();
  }
  error = std::string("could not press ") + name + ": " + why;
  return false;
}

}  // namespace app

#pragma once
// The race fixture scene with what the trigger, position and wrong-way components need on
// top of it: their components on the bikes, colliders on the finish lines, the result
// sounds, the "CurrLap" label, the place displays "Positions", the wrong-way text and a
// short rivals' route, so a rival can be made to have ridden most of a lap.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "race/check_direction.h"
#include "race/collision_script.h"
#include "race/play.h"
#include "race/race_fixture.h"

namespace game::testing {

// The short route: this many waypoints 0.3 m apart along +z from the origin.
inline constexpr int kShortRouteWaypoints = 120;

// "Place" and 3 make "Place3".
inline std::string Numbered(std::string prefix, int n) {
  prefix += std::to_string(n);
  return prefix;
}

inline engine::GameObject& MakeChild(const std::string& name, engine::GameObject* parent, bool active = true) {
  engine::GameObject& o = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  o.SetActive(active);
  return o;
}

inline engine::AudioSource& ResultSound(const std::string& name, const char* clip) {
  auto& s = MakeChild(name, nullptr).AddComponent<engine::AudioSource>();
  s.clip = engine::SoundLibrary::Get(clip);
  s.playOnAwake = false;
  return s;
}

inline void AddTriggerScene(play& p) {
  ResultSound("WinSound", "WinSting");
  ResultSound("LoseSound", "LoseSting");
  engine::Transform& canvas = engine::ui::CreateCanvas("TriggerCanvas").transform();
  engine::ui::CreateText("CurrLap", canvas, "1", {0, 0}, {60, 30});
  engine::GameObject& positions = engine::ui::CreatePanel("Positions", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  for (int k = 1; k <= 4; ++k) MakeChild(Numbered("Place", k), &positions, false);
  engine::GameObject& wrongWay = engine::ui::CreateText("WrongWayText", canvas, "WRONG WAY", {0, 100}, {200, 40}).gameObject();
  wrongWay.SetActive(false);

  p.finishPoint->AddComponent<engine::BoxCollider>().isTrigger = true;
  p.finishOppo->AddComponent<engine::BoxCollider>().isTrigger = true;
  MakeChild("Water", nullptr).SetTag("gameover");

  auto rider = std::make_shared<engine::AnimatorController>("Rider");
  rider->AddTrigger("Win");
  rider->AddState("Ride", 1.0f, true);
  rider->AddState("Win", 1.0f, false);
  rider->AddAnyStateTransition("Win").If("Win");
  for (engine::GameObject* bike : p.bikes) {
    bike->AddComponent<CollisionScript>();
    bike->AddComponent<engine::BikeController>();
    auto& direction = bike->AddComponent<checkDirection>();
    direction.wrongWayText = &wrongWay;
    bike->transform().Find("Main/Player")->gameObject().AddComponent<engine::Animator>().SetController(rider);
    for (engine::Transform* part : bike->transform().children()) part->gameObject().SetTag("Player");
    bike->SetTag("Player");
  }

  engine::GameObject& route = MakeChild("ShortRoute", nullptr);
  route.AddComponent<engine::WaypointContainer>();
  for (int i = 0; i < kShortRouteWaypoints; ++i)
    MakeChild(Numbered("W", i), &route).transform().SetPosition({0, 0, 0.3f * static_cast<float>(i)});
  for (engine::GameObject* rival : p.aiBikes) {
    rival->AddComponent<engine::VehicleController>();
    rival->AddComponent<engine::AIVehicleController>();
    rival->AddComponent<CollisionScript>();
    rival->SetTag("enemy");
  }
}

class TriggerTest : public RaceTest {
 protected:
  TriggerTest() {
    options.edit = [](play& p) { AddTriggerScene(p); };
    engine::PlayerPrefs::SetInt("Sounds", 1);
  }

  // The race of `level`, running: the countdown is over.
  play& Racing(int level) {
    play& p = StartRace(level);
    RunToRaceTime(4.8);
    return p;
  }

  static CollisionScript& Script(engine::GameObject& bike) { return *bike.GetComponent<CollisionScript>(); }
  static engine::Collider& LineOf(engine::GameObject* line) { return *line->GetComponent<engine::BoxCollider>(); }

  // The bike's trigger meets a finish line, as the physics step reports it.
  void CrossFinish(play& p) { Script(*p.myBike).OnTriggerEnter(LineOf(p.finishPoint)); }
  void CrossRivalsLine(play& p, engine::GameObject& rival) { Script(rival).OnTriggerEnter(LineOf(p.finishOppo)); }

  // Puts the rival past the end of the short route and lets its AI count the waypoints.
  static void RideMostOfALap(engine::GameObject& rival, engine::World& w) {
    auto* ai = rival.GetComponent<engine::AIVehicleController>();
    ai->route = w.FindPath("ShortRoute", true);
    ai->mayDrive = true;
    auto* body = rival.GetComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->SetPosition({0, 0, 0.3f * kShortRouteWaypoints + 1.0f});
    // Two frames hold at least one physics step (a single frame may hold none), whose
    // trigger pass counts the waypoints.
    w.Frame();
    w.Frame();
  }

  static bool Playing(const char* sound) {
    return engine::World::current().FindPath(sound, true)->GetComponent<engine::AudioSource>()->isPlaying();
  }
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
};

}  // namespace game::testing

#include "scenes/race_scene_triggers.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "race/check_direction.h"
#include "race/collision_script.h"
#include "race/finishbreak.h"
#include "race/handle_position.h"
#include "race/on_finish_point.h"
#include "race/play.h"
#include "race/set_rotation.h"
#include "scenes/race_scene_parts.h"

namespace game {

using engine::GameObject;

namespace {

// The rivals carry no `raceend`: it stops a rival after one lap of its route, which on the
// levels of two and three laps would hold it short of its last finish crossing.
void AttachBikeTriggers(play& p, GameObject* wrongWayText) {
  for (GameObject* bike : p.bikes) {
    bike->AddComponent<CollisionScript>();
    bike->AddComponent<checkDirection>().wrongWayText = wrongWayText;
    bike->AddComponent<SetRotation>();
  }
  for (GameObject* rival : p.aiBikes) rival->AddComponent<CollisionScript>();
}

// "P1", "P2", ... under each level's "ForFinish"; only "P1" is open when the race starts.
void AttachCourseCheckpoints(const std::vector<GameObject*>& levels) {
  for (GameObject* level : levels) {
    engine::Transform* forFinish = level ? level->transform().Find("ForFinish") : nullptr;
    if (!forFinish) {
      engine::Debug::LogError("Race scene: " + (level ? level->name() : std::string("a level")) + " has no ForFinish");
      continue;
    }
    for (engine::Transform* checkpoint : forFinish->children()) checkpoint->gameObject().AddComponent<OnFinishPoint>();
  }
}

// Each track's position checkpoints, with the reset of them all on their parent.
void AttachPositionCheckpoints(const std::vector<GameObject*>& tracks) {
  for (GameObject* track : tracks) {
    engine::Transform* points = track ? track->transform().Find("PositionPoints") : nullptr;
    if (!points) continue;  // a track left empty by the build options
    points->gameObject().AddComponent<ResetPositionSystem>();
    for (engine::Transform* checkpoint : points->children()) checkpoint->gameObject().AddComponent<handlePosition>();
  }
}

// A burst of sparks from below the player's finish line, the first time the player crosses it.
void AttachFinishBurst(play& p) {
  if (!p.finishPoint) return;
  GameObject& burst = GameObject::Create("FinishBurst");
  burst.transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
  auto& sparks = burst.AddComponent<engine::ParticleSystem>();
  sparks.loop = false;
  sparks.playOnAwake = false;
  sparks.duration = 1.0f;
  sparks.startLifetime = 1.6f;
  sparks.startSpeed = 16.0f;
  sparks.startSize = 0.35f;
  sparks.startColor = {1.0f, 0.75f, 0.2f};
  sparks.gravityModifier = 0.8f;
  sparks.emissionRate = 220.0f;
  sparks.shapeAngle = 35.0f;
  sparks.shapeRadius = 6.0f;
  sparks.simulationSpace = engine::ParticleSimulationSpace::World;
  burst.AddComponent<engine::ParticleSystemRenderer>();
  p.finishPoint->AddComponent<finishbreak>().finis = &sparks;
}

}  // namespace

void AttachRaceTriggers(RaceSceneParts& parts) {
  if (!parts.controller) {
    engine::Debug::LogError("Race scene: no race controller to attach the race triggers to");
    return;
  }
  play& p = *parts.controller;
  AttachBikeTriggers(p, parts.wrongWayText);
  AttachCourseCheckpoints(parts.track.levels.empty() ? p.levels_hurdles : parts.track.levels);
  AttachPositionCheckpoints(parts.track.tracks);
  AttachFinishBurst(p);
}

}  // namespace game

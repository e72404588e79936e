/*
 * Assembles the race scene by passing one RaceSceneParts through a series of builders, which share
 * objects through it and the controller, so later steps depend on earlier ones.
 */
#include "scenes/race_scene.h"

#include "platform/core/game_object.h"
#include "race/play.h"
#include "riders/rider_scene_setup.h"
#include "scenes/offer_scenes.h"
#include "scenes/race_scene_kicks.h"
#include "scenes/race_scene_parts.h"
#include "scenes/race_scene_timer.h"
#include "scenes/race_scene_triggers.h"
#include "scenes/scene_effects.h"

namespace game {

void BuildRaceScene(engine::Scene&) {
  RaceSceneParts parts;
  parts.controller = &engine::GameObject::Create("timer").AddComponent<play>();
  // The finish line's marker must be the first "Icon" a search by name finds.
  BuildRaceFinishLines(parts);
  BuildRaceWorld(parts);
  BuildRaceBikes(parts);
  BuildRaceSounds(parts);
  BuildRaceCameras(parts);
  BuildRaceInterface(parts);
  // A result panel still null on the controller here is skipped and gets no camera link.
  BuildResultCameras(parts);
  AttachRaceTriggers(parts);
  AttachRaceTimer(parts);
  AttachRiderComponents({parts.controller->bikes, parts.controls, parts.kickButtons, parts.speedometers,
                         parts.introCameras, parts.handlebars, parts.exhausts});
  // Arms only bikes already listed on the controller, so BuildRaceBikes must come first.
  AttachKickCombat(parts);
  AttachRaceOffers(parts);
  // Reads m_camera and aiBikes once, so cameras and rivals must exist by now.
  BuildRaceFeel(parts);
  AddRaceEffects(parts);
}

}  // namespace game

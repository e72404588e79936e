/*
 * Turns trigger entries into a running order: each bike's root name is stored once, and the number
 * stored so far is that bike's place at this checkpoint. An entry passes through fixed steps: tag
 * filter, possible second-lap clear, wrong-way check, limit, duplicate check, then the count. The
 * lap comes from the race controller for the player and from the bike's own CollisionScript for a
 * rival. ResetPositionSystem runs the same clearing on every checkpoint below it.
 */
#include "race/handle_position.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"
#include "race/collision_script.h"
#include "race/play.h"
#include "race/vehicle_links.h"

namespace game {

const engine::ClassInfo& handlePosition::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<handlePosition>("handlePosition")
                                                      .Op("resetVariables", &handlePosition::resetVariables)
                                                      .Op("showCarsName", &handlePosition::showCarsName)
                                                      .Field("counter", &handlePosition::counter)
                                                      .Field("reset", &handlePosition::reset)
                                                      .Field("doNothing", &handlePosition::doNothing)
                                                      .Field("vehiclesNames", &handlePosition::vehiclesNames));
  return info;
}

// Leaves reset and doNothing alone, so clearing the names neither allows another second-lap clear
// nor lifts a suspension.
void handlePosition::resetVariables() {
  counter = 0;
  vehiclesNames.clear();
}

void handlePosition::showCarsName() {
  for (const std::string& name : vehiclesNames) engine::Debug::Log("names" + name);
}

void handlePosition::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& part = other.gameObject();
  const bool isPlayer = part.CompareTag("Player");
  if (!isPlayer && !part.CompareTag("enemy")) return;
  if (!missing_.Present(play::playScript, *this, "the race controller")) return;
  play& race = *play::playScript;
  GameManager& state = GameManager::Instance();

  // Only the second lap starts a fresh count: on a third lap the names of the second are
  // still recorded, so no bike is counted again.
  if (!reset && counter >= 1) {
    // Looked at only while old names are held and no clear has happened yet; an empty checkpoint
    // has nothing to drop.
    bool secondLap = false;
    if (isPlayer) {
      secondLap = race.myLap > 1;
    } else {
      // The collider may sit on a child of the bike, so the script is searched for upwards from
      // it.
      const auto* rival = part.GetComponentInParent<CollisionScript>();
      if (!missing_.Present(rival, *this, "the CollisionScript of rival " + part.transform().root().name())) return;
      secondLap = rival->currentLap > 1;
    }
    if (secondLap) {
      resetVariables();
      reset = true;
    }
  }
  // Comes after the clear, because that sets counter to 0 and so lets this check apply to the
  // first arrival of the second lap too. Once a bike has been counted, a wrong-way arrival no
  // longer suspends the checkpoint.
  if (counter == 0 && (state.wrongWay || vehicle_links::CameraLooksBack(race.m_camera))) {
    doNothing = true;
    return;
  }
  if (doNothing) return;
  // Lets in the rivals plus the player. With totalenemyVehicles at 3, the fourth bike arrives at
  // counter 3 and is counted; at counter 4 the checkpoint is full.
  if (counter > state.totalenemyVehicles) return;

  const std::string& bike = part.transform().root().name();
  // One bike can enter with several colliders, and they share a root, so its name keeps them from
  // counting twice. Two bikes with the same root name would count as one.
  if (std::find(vehiclesNames.begin(), vehiclesNames.end(), bike) != vehiclesNames.end()) return;
  vehiclesNames.push_back(bike);
  counter += 1;

  // Only the player's arrival changes the label: after two rivals, counter goes from 2 to 3 and
  // the text reads 3.
  if (isPlayer && missing_.Present(race.posText, *this, "the race controller's posText"))
    race.posText->text = std::to_string(counter);
}

void handlePosition::OnTriggerExit(engine::Collider& other) {
  // The suspension ends when the player leaves the trigger facing the right way with nothing
  // counted, so the next entry can count.
  if (other.gameObject().CompareTag("Player") && !GameManager::Instance().wrongWay && counter == 0) doNothing = false;
}

const engine::ClassInfo& ResetPositionSystem::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<ResetPositionSystem>("ResetPositionSystem").Op("Reset", &ResetPositionSystem::Reset));
  return info;
}

void ResetPositionSystem::Reset() {
  for (engine::Transform* child : transform().children()) {
    // A child without the component is logged and skipped, and the remaining checkpoints are still
    // cleared.
    if (auto* checkpoint = child->gameObject().GetComponent<handlePosition>())
      checkpoint->resetVariables();
    else
      engine::Debug::LogError("ResetPositionSystem: " + child->name() + " is no position checkpoint");
  }
}

}  // namespace game

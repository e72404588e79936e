#include "core/game_manager.h"

#include <memory>

#include "platform/core/static_fields.h"

namespace game {

int32_t GameManager::currentLevel = 0;

namespace {
// Scenario scripts set and check the level by name ("static set GameManager.currentLevel 3").
const bool kStaticsRegistered = engine::StaticFieldRegistry::Register("GameManager.currentLevel", &GameManager::currentLevel);

std::unique_ptr<GameManager>& Slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<GameManager>();
  return *slot;
}

void GameManager::ResetForNewRun() {
  Slot().reset();
  currentLevel = 0;
}

}  // namespace game

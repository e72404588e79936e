#pragma once
// The in-memory game state shared by every scene for the whole run. Nothing here is saved.
#include <cstdint>

namespace game {

class GameManager {
 public:
  // The one instance, made on first use.
  static GameManager& Instance();
  // Back to a fresh start of the app (tests and scenario scripts start from nothing).
  static void ResetForNewRun();

  static int32_t currentLevel;   // 0..14, the level the race scene builds

  int32_t rateUsCount = 0;
  int32_t totalenemyVehicles = 0;
  bool pressed = false;
  bool wrongWay = false;
  int32_t rings_collected = 0;
  bool pause = false;            // nothing sets it; readers treat true as paused
  bool game_over = false;
  bool level_completed = false;
  float mode = 1.0f;

  // The gate that decorative components test: racing has begun and nothing stopped it.
  bool RaceRunning(bool levelStarted) const { return levelStarted && !pause && !game_over && !level_completed; }
};

}  // namespace game

#pragma once
// On the player's bike and on each rival: counts laps at the finish lines, records the
// finishing places, decides the race at the player's last crossing and ends it when a bike
// touches a deadly surface.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace game {

class play;

// Whether finishing in `place` (1 = first) wins `level`: levels 0 to 2 in places 1 to 3,
// levels 3 to 9 in places 1 and 2, levels 10 to 14 only in first place.
bool PlaceWinsLevel(int32_t level, int32_t place);

class CollisionScript : public engine::Component {
  ENGINE_COMPONENT(CollisionScript)

 public:
  static constexpr float kBounceSeconds = 5.0f;
  static constexpr float kPositionDelay = 4.0f;
  static constexpr float kLevelCompleteDelay = 9.5f;
  static constexpr float kGameOverDelay = 4.0f;
  static constexpr float kStopAIDelay = 1.0f;
  static constexpr float kStopDrag = 5.0f;
  // A rival is counted at its finish line only past this many waypoints, so the start does not count.
  static constexpr int kWaypointsBeforeFinish = 100;

  bool once = false;        // a crossing was counted less than 5 s ago
  int32_t currentLap = 1;   // on a rival: the lap it is on

  void OnPosition();
  void CallLevelComplete();
  void CallGameOver();
  void StopAI();
  void FalseOnce();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void PlayerFinish(play& race);
  void RivalFinish(play& race);
  void Win(play& race);
  void Lose(play& race);
  void CountCrossing();
  void SetBodyDrag(engine::GameObject* bike, float drag);
  void PlayResultSound(const char* object);
  MissingReferences missing_;
};

}  // namespace game

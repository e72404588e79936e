#pragma once
// The race controller on the race scene's object "timer": builds the race of
// GameManager::currentLevel from the level tables, counts down and releases it, runs pause,
// reset, fades and the menu button, and shows the result panels once the race is decided.
// Other race components reach it through play::playScript.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct LevelPlacement;

class play : public engine::Component {
  ENGINE_COMPONENT(play)

 public:
  using GameObject = engine::GameObject;

  // The live controller of the loaded race scene.
  static play* playScript;

  // Bikes and riders.
  std::vector<GameObject*> bikes;        // four; "thatbike" - 1 is the player's
  std::vector<GameObject*> bikerPalvis;  // their riders, same order
  GameObject* myBike = nullptr;
  GameObject* myPalvis = nullptr;
  GameObject* m_camera = nullptr;
  std::vector<GameObject*> aiBikes;      // three rivals
  std::vector<GameObject*> PlayerPos;    // start points
  std::vector<GameObject*> AIPOS;

  // The world: tracks, routes, brake zones, finish lines, obstacles.
  GameObject* track1 = nullptr;
  GameObject* track2 = nullptr;
  GameObject* track3 = nullptr;
  GameObject* track4 = nullptr;
  GameObject* track5 = nullptr;
  GameObject* track6 = nullptr;
  GameObject* track7 = nullptr;
  GameObject* waypointsContainer = nullptr;
  GameObject* waypointsContainer2 = nullptr;
  GameObject* waypointsContainer3 = nullptr;
  GameObject* waypointsContainer4 = nullptr;
  GameObject* waypointsContainer5 = nullptr;
  GameObject* waypointsContainer8 = nullptr;
  GameObject* B1 = nullptr;
  GameObject* B2 = nullptr;
  GameObject* B4 = nullptr;
  GameObject* B5 = nullptr;
  GameObject* finishPoint = nullptr;
  GameObject* finishOppo = nullptr;
  GameObject* finishIcon = nullptr;
  std::vector<GameObject*> levels_hurdles;  // fifteen, one per level

  // Race state.
  int32_t level = 0;
  int32_t totalLaps = 0;
  int32_t myLap = 0;
  int32_t posCounter = 0;
  bool levelStarted = false;
  int32_t aiTopSpeed = 200;
  int32_t FakVar = 4;
  float tranparancy = 0.0f;
  float tranparancy1 = 1.0f;
  bool pressing = false;

  // Sounds and labels.
  engine::AudioSource* BGM = nullptr;
  engine::AudioSource* Clickss = nullptr;
  engine::AudioSource* WrongSound = nullptr;
  engine::Text* posText = nullptr;
  engine::Text* CurrentLapps = nullptr;
  engine::Text* TotalLappp = nullptr;
  engine::Text* StartText = nullptr;
  std::vector<std::string> StartLevel;  // captions for levels 0-4, 5-9, 11-14

  // In-race interface.
  GameObject* GameUII = nullptr;
  GameObject* StartBG = nullptr;
  GameObject* BikeControls = nullptr;
  GameObject* PAUSEBUTTON = nullptr;
  GameObject* resetbtn = nullptr;
  GameObject* PausePanel = nullptr;
  GameObject* loadingpanel = nullptr;
  GameObject* fadeImg = nullptr;

  // Result panels and cut scenes.
  GameObject* LevelCompleted = nullptr;
  GameObject* GameCompleted = nullptr;
  GameObject* LevelFailPanel = nullptr;
  GameObject* finalCut = nullptr;
  GameObject* Cut012 = nullptr;
  GameObject* Cut6 = nullptr;
  GameObject* Cut39 = nullptr;
  GameObject* Cut1713 = nullptr;

  // Panel buttons.
  GameObject* Plyagn = nullptr;
  GameObject* nxtlvl = nullptr;
  GameObject* restartttts = nullptr;
  GameObject* resumessss = nullptr;
  GameObject* rateusssl = nullptr;
  GameObject* playagnlast = nullptr;
  GameObject* FailRestart = nullptr;
  GameObject* Menu1 = nullptr;
  GameObject* menu2 = nullptr;
  GameObject* menu3 = nullptr;
  GameObject* menu4 = nullptr;

  // The store page the rate button opens; empty means this app's page on the web store.
  std::string storeAddress;

  // Level setup and countdown.
  void AssignWaypoints();
  void StartAI();
  void CallStartAI();
  engine::Sequence TaskShow();
  void PauseAI();
  void ResumeAI();
  void ShowControlles();
  void HideControlles();
  void OnOppo();
  void LevelBarriers();

  // Race flow.
  void PauseGame();
  void ResumeGame();
  void ResetBtn();
  void Menu();
  void SpeedFading();
  void start_fading();
  void HideMyBanner();
  void chartAdd();
  void stuck();
  void ShowTaskScreen();
  void start_level();

  // Race end.
  void GameOver();
  void LEVELFAILEDPANEL();
  void levelComplete();
  engine::Sequence LevelPanel();
  engine::Sequence PlayLastCut();
  void ReplayLevel();
  void PlayThisLevel();
  void PlayNextLevel();
  void SkipLevel();
  void RateUs();
  void ActiveRateUs();
  void NoThanks();
  void next_level();
  void game_finished();

  // Engine hooks: creation step, start step, per-frame finish marker.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The track object of the level being raced, or null.
  GameObject* LevelTrack() const;
  // The eleven panel buttons, in the order the fields list them.
  std::vector<GameObject*> PanelButtons() const;

 private:
  // Each repetition of a fade is a sequence of its own started by the one before it.
  engine::Sequence QuickFadeUp();
  engine::Sequence QuickFadeDown();
  engine::Sequence SlowFadeUp();
  engine::Sequence SlowFadeDown();
  engine::Sequence HoldThenFadeDown(float hold, bool quick);
  void EndFade();
  float SetFadeAlpha(float alpha);
  engine::Sequence ResetCoolDown();
  engine::Sequence MenuLeave();
  engine::Sequence FailedPanelNextFrame();

  void PlaceOnStarts(const LevelPlacement& row);
  bool ApplyLevelTable();
  void ClickAndVibrate();
  void SetPanelButtonsClickable(bool on);
  void SetPlayerBodyKinematic(bool on);
  void SetRivalDrag(float drag);
  void ReloadRaceScene();

  bool finishIconReported_ = false;
};

}  // namespace game

#pragma once
// The garage controller: browse the four bikes one at a time, buy bikes two to four with
// coins, pick the bike for the next race, and leave for the main menu with flags that tell
// it which panel to open. It also hosts the garage's watch-an-ad offers (coins for a
// rewarded ad, and the bike offer behind a full-screen ad).
#include <memory>
#include <set>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AdCloseBinding;

class garagescript : public engine::Component {
  ENGINE_COMPONENT(garagescript)

 public:
  // Bikes two to four: their prices. Bike one is always owned.
  static constexpr int kBike2Price = 700;
  static constexpr int kBike3Price = 1500;
  static constexpr int kBike4Price = 2300;
  static constexpr float kArrowDebounceSeconds = 0.5f;
  static constexpr float kLeaveDelaySeconds = 0.5f;
  static constexpr int kOfferCoins = 50;

  // Read and cleared by the main menu; they outlive the garage scene.
  static inline bool GoBack = false;     // left with back(): open the start panel
  static inline bool GoForward = false;  // left with select(): open the level panel
  static inline bool ComeBack = false;   // left with select(): the menu's back returns here

  engine::GameObject* bike1 = nullptr;
  engine::GameObject* bike2 = nullptr;
  engine::GameObject* bike3 = nullptr;
  engine::GameObject* bike4 = nullptr;
  engine::GameObject* rightarr = nullptr;
  engine::GameObject* leftarr = nullptr;
  engine::GameObject* l1 = nullptr;  // lock overlays of bikes 2, 3 and 4
  engine::GameObject* l2 = nullptr;
  engine::GameObject* l3 = nullptr;
  engine::GameObject* b1 = nullptr;  // buy buttons of bikes 2, 3 and 4
  engine::GameObject* b2 = nullptr;
  engine::GameObject* b4 = nullptr;
  engine::GameObject* l4 = nullptr;  // lock and button of the watch-an-ad bike offer
  engine::GameObject* bw = nullptr;
  engine::GameObject* BluePlayer = nullptr;
  engine::GameObject* bluemesh = nullptr;
  engine::GameObject* NECpanel = nullptr;
  engine::Text* cointext = nullptr;
  engine::GameObject* BackBtn = nullptr;
  engine::GameObject* SLCTButton = nullptr;
  engine::GameObject* watgc = nullptr;
  engine::AudioSource* BGM = nullptr;
  engine::AudioSource* arrowsound = nullptr;
  engine::AudioSource* buttonsound = nullptr;
  engine::AudioSource* StartEngineS = nullptr;
  // Panels of the watch-an-ad offers.
  engine::GameObject* watgcpanel = nullptr;
  engine::GameObject* watubpanel = nullptr;
  engine::GameObject* nointernetconnected = nullptr;
  engine::GameObject* noadavailable = nullptr;
  // Runs the scene's bindings when the bike offer's full-screen ad closes, or finds none.
  AdCloseBinding* bikeOfferAd = nullptr;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Browsing and leaving.
  void rightarrow();
  void leftarrow();
  void select();
  void back();
  void backbtn();
  // Buying; each buys its own bike, whatever bike is shown.
  void buy100();
  void buy250();
  void buy400();
  void necok();

  // Watch-an-ad offers.
  void watgcbtn();
  void watgcno();
  void watgcyes();
  void rewarding();
  void failedad();
  void noad();
  void nointernetok();
  void watubbtn();
  void watubno();
  void watubyes();
  void reward();

  // Timed steps, called by name after their delays.
  void EnableRightArrow();
  void EnableLeftArrow();
  void LeaveToPreviousScene();

  // The bike on display, 1 to 4; 0 when none of the four displays is shown.
  int ShownBike() const;

 private:
  // Scene references may be missing: each is reported once and the step goes on without it.
  bool Have(const void* object, const char* name);
  void SetShown(engine::GameObject* object, const char* name, bool shown);
  void SetClickable(engine::GameObject* object, const char* name, bool clickable);
  // The four displays are needed to tell which bike is shown; without them a browsing step ends.
  bool HaveDisplays();
  engine::GameObject* Display(int bike) const;
  void Buy(int price, const char* ownershipKey, engine::GameObject* buyButton, const char* buyButtonName);
  void DebounceArrow(engine::GameObject* arrow, const char* name, const char* enableOperation);
  void LoadPreviousScene();
  engine::Sequence GrantOfferCoins();
  engine::Sequence GrantOfferBike();

  // Ad callbacks may arrive after the garage is gone: they check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::set<std::string> reported_;
};

}  // namespace game

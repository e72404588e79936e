#pragma once
// The level and skip offers. On the level selection each locked level carries a lock with
// a watch-an-ad button: a rewarded ad opens that level for good (remembered under the lock
// object's name). In the race scene the skip offer shows a full-screen ad and, once it has
// closed, skips the level.
#include <memory>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace engine {
class GameObject;
}

namespace game {

class AdCloseBinding;

class RewardedScript : public engine::Component {
  ENGINE_COMPONENT(RewardedScript)

 public:
  static inline constexpr float kGrantDelaySeconds = 0.1f;  // real time
  static constexpr const char* kRewardEvent = "level selection rewarded";

  static RewardedScript* Instance;

  // Level offer: lock i covers level button i; each lock's name is its settings key.
  std::vector<engine::GameObject*> lockButton;
  std::vector<engine::GameObject*> toUnlockItem;
  engine::GameObject* WatchAdPanel = nullptr;
  engine::GameObject* NoNetPanel = nullptr;
  // Skip offer.
  engine::GameObject* WatchAdPanelSKIP = nullptr;
  engine::GameObject* NoNetPanelSKIP = nullptr;
  engine::GameObject* NoAdPanelSKIP = nullptr;  // no full-screen ad could be shown
  AdCloseBinding* skipOfferAd = nullptr;         // runs the scene's skipComplete on the ad's close
  int BtnIndex = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void VideoBtnPressed(int LayerIndex);
  void WatchAD();
  void CloseAdPanel();
  void CloseNoNetPanel();
  void watchadyesskiplevel();
  void skipComplete();
  void NoAdSkip();
  void CloseNoAdPanelSKIP();

 private:
  void Complete();
  void Failed();
  engine::Sequence GrantLevel();

  // Ad callbacks may arrive after the scene is gone: they check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game

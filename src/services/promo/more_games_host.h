#pragma once
// The more-games panel of one menu scene: the panel, its icon placements and the button that
// opens it. While the scene is loaded the live ServerIconAD uses them; the scene's buttons
// call the panel operations here, which pass them on to it.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class MoreGamesHost : public engine::Component {
  ENGINE_COMPONENT(MoreGamesHost)

 public:
  engine::GameObject* AdsPanel = nullptr;
  std::vector<engine::GameObject*> iconsPlacements;
  engine::GameObject* moreGamesButton = nullptr;

  void MoreGamesClicked();
  void CancelMoreGames();
  void ShowAdsPanel();
  void HideAdsPanel();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game

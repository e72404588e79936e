#include "scenes/more_games_scene.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "services/promo/more_games_host.h"
#include "services/promo/server_icon_ad.h"
#include "services/promo/ts_icon_ads.h"

namespace game {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr int kColumns = 3;
constexpr int kRows = 2;
constexpr float kIconSize = 190;
constexpr float kIconStep = 250;

// Placement i shows feed entry i; until its icon is ready it draws nothing and takes no taps.
GameObject& Placement(engine::Transform& panel, int index) {
  const Vector2 at{kIconStep * static_cast<float>(index % kColumns - 1), 100.0f - kIconStep * static_cast<float>(index / kColumns)};
  engine::Button& button = ui::CreateButton("Icon" + std::to_string(index + 1), panel, "", at, {kIconSize, kIconSize});
  button.gameObject().AddComponent<TSIconAds>().indexOfAd = index;
  return button.gameObject();
}
}  // namespace

void AddMoreGames(engine::Transform& canvas, engine::Transform& startPanel) {
  // The feed fetcher lives on after this scene; when the menu is built again this copy
  // removes itself and the first one carries on with what it has fetched.
  GameObject::Create("ServerIconAD").AddComponent<ServerIconAD>();

  // Made after the fetcher, so that it finds the live one when it wakes.
  auto& host = GameObject::Create("MoreGamesHost").AddComponent<MoreGamesHost>();
  GameObject& panel = Panel("AdsPanel", canvas, "MORE GAMES");
  for (int i = 0; i < kColumns * kRows; ++i) host.iconsPlacements.push_back(&Placement(panel.transform(), i));
  Bound(&host, "Close", panel.transform(), "CLOSE", "CancelMoreGames", {0, -290}, {260, 64});
  panel.SetActive(false);
  host.AdsPanel = &panel;
  host.moreGamesButton = &Bound(&host, "MoreGames", startPanel, "MORE GAMES", "MoreGamesClicked", {-440, 90}).gameObject();
}

}  // namespace game

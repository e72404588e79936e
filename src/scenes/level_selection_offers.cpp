// The level offer on the level selection: every lock becomes a watch-an-ad button, the locks'
// names become their settings keys ("LevelLock2" covers level 2), and the confirmation and
// no-video panels sit over the grid.
#include <string>

#include "menus/main_menu_canvas.h"
#include "menus/rewarded_script.h"
#include "platform/core/game_object.h"
#include "platform/core/value.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/offer_panels.h"
#include "scenes/offer_scenes.h"

namespace game {

using engine::GameObject;
using namespace menu_parts;

namespace {
// The level buttons' locks start at level 2; level 1 is always open.
constexpr int kFirstLockedLevel = 2;

std::string LockKey(size_t lock) { return "LevelLock" + std::to_string(lock + kFirstLockedLevel); }
}  // namespace

void BuildLevelSelectionOffers(MainMenuCanvas& locks, engine::Transform& canvas) {
  auto& offer = GameObject::Create("RewardedScript").AddComponent<RewardedScript>();
  for (size_t i = 0; i < locks.LockedImage.size() && i < locks.lvlButtons.size(); ++i) {
    GameObject* lock = locks.LockedImage[i];
    if (!lock || !locks.lvlButtons[i]) continue;
    lock->SetName(LockKey(i));
    // The lock itself is the offer's button: it covers the level button it locks, so the two
    // never compete for a touch, and it goes with the lock once the level is open.
    if (auto* shade = lock->GetComponent<engine::Image>()) shade->raycastTarget = true;
    lock->AddComponent<engine::Button>().onClick.AddOperation(&offer, "VideoBtnPressed",
                                                                engine::Value{static_cast<int>(i)});
    engine::ui::CreateLabel("WatchAd", lock->transform(), "WATCH AD", {0, -34}, {200, 30}, 20, kAccent);
    offer.lockButton.push_back(lock);
    offer.toUnlockItem.push_back(&locks.lvlButtons[i]->gameObject());
  }

  GameObject& ask = Panel("WatchAdPanel", canvas, "OPEN THIS LEVEL?");
  engine::ui::CreateLabel("Message", ask.transform(), "Watch an ad to open this level for good.", {0, 90}, {1000, 60}, 34);
  offer_panels::ReadyNote(ask.transform(), true, {0, 30});
  Bound(&offer, "Yes", ask.transform(), "WATCH AD", "WatchAD", {-170, -80}, {280, 72});
  Bound(&offer, "No", ask.transform(), "NO THANKS", "CloseAdPanel", {170, -80}, {280, 72});
  ask.SetActive(false);
  offer.WatchAdPanel = &ask;

  GameObject& none = Panel("NoNetPanel", canvas, "NO VIDEO AVAILABLE");
  engine::ui::CreateLabel("Message", none.transform(), "Check your internet connection, or try again in a moment.",
                          {0, 60}, {1000, 60}, 32);
  Bound(&offer, "OK", none.transform(), "OK", "CloseNoNetPanel", {0, -80}, {280, 72});
  none.SetActive(false);
  offer.NoNetPanel = &none;
}

}  // namespace game

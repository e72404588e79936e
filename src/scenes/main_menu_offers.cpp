// The main menu's offers: FREE COINS opens the garage's coins offer, and DAILY REWARD opens
// the daily prize's claim screen (the prize table, today's prize, CLAIM), recorded by RewardMe.
#include <string>

#include "menus/daily_reward_screen.h"
#include "menus/free_coins_link.h"
#include "menus/reward_me.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/daily_rewards.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/offer_scenes.h"

namespace game {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace menu_parts;

namespace {
constexpr engine::Color kTile{0.14f, 0.2f, 0.36f, 1.0f};
constexpr float kTileStep = 160.0f;

// The buttons belong to the menu's own layout; a missing one is reported, not skipped quietly.
engine::Button* StartPanelButton(engine::Transform& canvas, const char* name) {
  engine::Transform* button = canvas.Find(std::string("Starting/") + name);
  engine::Button* b = button ? button->gameObject().GetComponent<engine::Button>() : nullptr;
  if (!b) engine::Debug::LogError(std::string("main menu offers: no button Starting/") + name + " to bind");
  return b;
}

void ClaimScreen(DailyRewardScreen& screen, engine::Transform& canvas) {
  GameObject& panel = Panel("DailyRewardPanel", canvas, "DAILY REWARD");
  engine::Transform& p = panel.transform();
  const int days = engine::DailyRewards::Instance().prizeDays();
  const float first = -kTileStep * static_cast<float>(days - 1) / 2;
  for (int i = 0; i < days; ++i) {
    const Vector2 at{first + kTileStep * static_cast<float>(i), 60};
    engine::Image& tile = ui::CreateImage("Day" + std::to_string(i + 1), p, at, {140, 150}, kTile);
    tile.raycastTarget = false;
    screen.dayTexts.push_back(&ui::CreateLabel("Prize", tile.transform(), "", {0, 10}, {136, 110}, 24));
    engine::Image& today = ui::CreateImage("Today", tile.transform(), {0, -62}, {120, 10}, kMarker);
    today.raycastTarget = false;
    today.gameObject().SetActive(false);
    screen.todayMarkers.push_back(&today.gameObject());
  }
  screen.status = &ui::CreateLabel("Status", p, "", {0, -70}, {1000, 50}, 32, kAccent);
  screen.claimButton = &Bound(&screen, "Claim", p, "CLAIM", "Claim", {-170, -170}, {280, 72}).gameObject();
  // Named apart from the other panels' Close buttons, which scripts find by bare name.
  Bound(&screen, "DailyClose", p, "CLOSE", "Close", {170, -170}, {280, 72});
  panel.SetActive(false);
  screen.panel = &panel;
}
}  // namespace

void BuildMainMenuOffers(engine::Transform& canvas) {
  GameObject& offers = GameObject::Create("Offers");
  auto& link = offers.AddComponent<FreeCoinsLink>();
  auto& screen = offers.AddComponent<DailyRewardScreen>();
  offers.AddComponent<RewardMe>();
  ClaimScreen(screen, canvas);

  if (engine::Button* freeCoins = StartPanelButton(canvas, "FreeCoins")) freeCoins->onClick.AddOperation(&link, "FreeCoins");
  if (engine::Button* daily = StartPanelButton(canvas, "DailyReward")) daily->onClick.AddOperation(&screen, "Open");
}

}  // namespace game

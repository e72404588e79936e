/*
 * Polls the "Coins" preference and rewrites the label only when the number differs from shown_,
 * the last one written.
 */
#include "menus/coin_balance.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/graphic.h"

namespace game {

const engine::ClassInfo& CoinBalance::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<CoinBalance>("CoinBalance");
  return info;
}

void CoinBalance::OnEnable() {
  // An empty shown_ differs from every int, so enabling rewrites the label at once.
  shown_.reset();
  Update();
}

void CoinBalance::Update() {
  const int coins = engine::PlayerPrefs::GetInt("Coins");
  if (shown_ != coins) Show(coins);
}

void CoinBalance::Show(int coins) {
  auto* label = gameObject().GetComponent<engine::Text>();
  if (!label) return;
  label->text = "COINS  " + std::to_string(coins);
  // Stored only once a label was found; without one, the next Update tries again.
  shown_ = coins;
}

}  // namespace game

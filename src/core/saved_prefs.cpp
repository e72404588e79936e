/*
 * Reads and writes the game's settings and applies the shared rules for level progress, coins and
 * switches. The accessor pairs and the rules can meet on one key: SetCoins, SpendCoins and
 * AddCoins all write "Coins".
 */
#include "core/saved_prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/prefs/player_prefs.h"

namespace game {

using engine::PlayerPrefs;

// One use defines both functions of a pair. The key is given separately because it can differ from
// the function's name, as with CurrentLevelNumber and "levelConditions"; an unset key reads as 0.
#define SAVED_PAIR(Name, Key)                                       \
  int _SavedPrefs::Get##Name() { return PlayerPrefs::GetInt(Key, 0); } \
  void _SavedPrefs::Set##Name(int v) { PlayerPrefs::SetInt(Key, v); }

SAVED_PAIR(Policy, "Policy")
SAVED_PAIR(QualityOnce, "QualityOnce")
SAVED_PAIR(Quality, "Quality")
SAVED_PAIR(Coins, "Coins")
SAVED_PAIR(CurrentLevelNumber, "levelConditions")
SAVED_PAIR(Music, "Music")
SAVED_PAIR(Mode, "Mode")
SAVED_PAIR(RateUs, "Rate")
SAVED_PAIR(Weapon, "Weapon")
SAVED_PAIR(Vibration, "Vibration")
SAVED_PAIR(Sound, "Sound")
SAVED_PAIR(CurrentAreaNumber, "AreaConditions")
SAVED_PAIR(Tutorial, "Tutorial")
#undef SAVED_PAIR

float _SavedPrefs::GetMusicVolume() { return PlayerPrefs::GetFloat("Volume", 0.0f); }
void _SavedPrefs::SetMusicVolume(float v) { PlayerPrefs::SetFloat("Volume", v); }

namespace SavedRules {
void RaiseLevelAt(int candidate) {
  // With 5 stored, a 3 changes nothing and a 7 replaces it.
  if (PlayerPrefs::GetInt("levelAt", 0) < candidate) PlayerPrefs::SetInt("levelAt", candidate);
}

bool SpendCoins(int price) {
  int balance = PlayerPrefs::GetInt("Coins");
  // A price equal to the balance is accepted and leaves 0.
  if (balance < price) return false;
  PlayerPrefs::SetInt("Coins", balance - price);
  return true;
}

void AddCoins(int amount) {
  // The balance has no ceiling of its own, but a 32-bit one must not wrap to a debt.
  int64_t sum = static_cast<int64_t>(PlayerPrefs::GetInt("Coins")) + amount;
  // The limits are applied to the 64-bit sum before it is narrowed: 2147483647 plus 10 stays at
  // 2147483647.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  PlayerPrefs::SetInt("Coins", static_cast<int>(sum));
}

bool IsOn(const std::string& key) { return PlayerPrefs::GetInt(key) == 1; }
}  // namespace SavedRules

}  // namespace game

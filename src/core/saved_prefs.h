#pragma once
// Get/Set pairs over some of the saved keys. Stateless: every call goes to the settings store.
// Several pairs have no caller; they are kept because saves from earlier installs may hold
// their keys.
#include <string>

namespace game {

class _SavedPrefs {
 public:
  static int GetPolicy();
  static void SetPolicy(int v);
  static int GetQualityOnce();
  static void SetQualityOnce(int v);
  static int GetQuality();
  static void SetQuality(int v);
  static int GetCoins();
  static void SetCoins(int v);
  static int GetCurrentLevelNumber();
  static void SetCurrentLevelNumber(int v);
  static int GetMusic();
  static void SetMusic(int v);
  static int GetMode();
  static void SetMode(int v);
  static int GetRateUs();
  static void SetRateUs(int v);
  static int GetWeapon();
  static void SetWeapon(int v);
  static int GetVibration();
  static void SetVibration(int v);
  static int GetSound();
  static void SetSound(int v);
  static int GetCurrentAreaNumber();
  static void SetCurrentAreaNumber(int v);
  static int GetTutorial();
  static void SetTutorial(int v);
  static float GetMusicVolume();
  static void SetMusicVolume(float v);
};

// The rules several screens share over the saved keys.
namespace SavedRules {
// Reads "levelAt" (default 0) and stores the candidate only when it is higher.
void RaiseLevelAt(int candidate);
// Stores the balance minus the price when the balance covers it; false (and nothing
// stored) when it does not.
bool SpendCoins(int price);
void AddCoins(int amount);
// On/off settings are on only when they read exactly 1.
bool IsOn(const std::string& key);
}  // namespace SavedRules

}  // namespace game

/*
 * Checks the state that outlives a scene: the run's values in the game manager and the saved
 * values behind PlayerPrefs. The tests change a value through the game's own rules and read it
 * back from the store by its key, so the exact spelling of each key is checked as well. Each test
 * begins with an empty in-memory store and a reset game state from the fixture, so a missing key
 * is a real case here.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/saved_prefs.h"
#include "core_test_world.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"

namespace game {
namespace {

using engine::PlayerPrefs;

class GameStateTest : public testing::CoreWorld {};

// The values are first moved away from their defaults, so the checks prove that the reset wrote
// them.
TEST_F(GameStateTest, AFreshRunStartsFromTheStartValues) {
  GameManager::currentLevel = 9;
  GameManager::Instance().mode = 3.0f;
  GameManager::Instance().rateUsCount = 2;
  GameManager::ResetForNewRun();
  const GameManager& g = GameManager::Instance();
  EXPECT_EQ(GameManager::currentLevel, 0);
  EXPECT_FLOAT_EQ(g.mode, 1.0f);
  EXPECT_EQ(g.rateUsCount, 0);
  EXPECT_FALSE(g.pause || g.game_over || g.level_completed || g.pressed || g.wrongWay);
}

TEST_F(GameStateTest, TheGameStateOutlivesSceneLoads) {
  world.SetBuildList({{"A", [](engine::Scene&) { engine::GameObject::Create("a"); }},
                      {"B", [](engine::Scene&) { engine::GameObject::Create("b"); }}});
  world.LoadScene("A");
  world.Frame();
  GameManager::currentLevel = 5;
  GameManager& g = GameManager::Instance();
  g.rateUsCount = 2;
  world.LoadScene("B");
  world.Frame();
  world.LoadScene("A");
  world.Frame();
  // Comparing addresses shows it is the same object after two loads, not a new one with equal
  // values.
  EXPECT_EQ(&GameManager::Instance(), &g);
  EXPECT_EQ(GameManager::currentLevel, 5);
  EXPECT_EQ(g.rateUsCount, 2);
}

// The saved level only goes up: from absent to 4, then 9 stays 9 when 4 or an equal 9 is offered.
TEST_F(GameStateTest, RaisingLevelAtNeverLowersIt) {
  SavedRules::RaiseLevelAt(4);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 4);
  PlayerPrefs::SetInt("levelAt", 9);
  SavedRules::RaiseLevelAt(4);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 9);
  SavedRules::RaiseLevelAt(9);
  EXPECT_EQ(PlayerPrefs::GetInt("levelAt"), 9);
}

// A price of 701 against 700 is refused with nothing taken, while the exact balance may be spent
// down to 0.
TEST_F(GameStateTest, SpendingNeedsTheWholePriceAndCreditsAdd) {
  PlayerPrefs::SetInt("Coins", 700);
  EXPECT_FALSE(SavedRules::SpendCoins(701));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 700);
  EXPECT_TRUE(SavedRules::SpendCoins(700));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  SavedRules::AddCoins(200);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 200);
}

TEST_F(GameStateTest, CreditsStopAtTheLargestBalanceInsteadOfWrapping) {
  // There is room for just 47 more below the largest int, so a credit of 200 must be cut short.
  PlayerPrefs::SetInt("Coins", 2147483600);
  SavedRules::AddCoins(200);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2147483647);
}

TEST_F(GameStateTest, SettingsAreOnOnlyAtExactlyOne) {
  for (auto [value, on] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
    PlayerPrefs::SetInt("Sounds", value);
    EXPECT_EQ(SavedRules::IsOn("Sounds"), on) << value;
  }
  EXPECT_FALSE(SavedRules::IsOn("VibrateMode"));  // absent
}

// Keys are case sensitive, and the sound and rating setters write under keys other than "Sounds"
// and "rateUs", so the two ways of saving do not overwrite each other.
TEST_F(GameStateTest, SavedPairsUseTheirOwnKeys) {
  _SavedPrefs::SetMusic(1);
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("music"));
  _SavedPrefs::SetSound(1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Sounds"));
  _SavedPrefs::SetCurrentLevelNumber(3);
  EXPECT_EQ(PlayerPrefs::GetInt("levelConditions"), 3);
  _SavedPrefs::SetRateUs(1);
  EXPECT_FALSE(PlayerPrefs::HasKey("rateUs"));
  EXPECT_EQ(_SavedPrefs::GetRateUs(), 1);
}

}  // namespace
}  // namespace game

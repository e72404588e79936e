// The 8-tile grid opens the tiles up to "Level", whatever number is stored there.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "menus/levels_script.h"
#include "platform/core/game_object.h"
#include "race/flow_world.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class LevelsScriptTest : public testing::FlowWorld {
 protected:
  // Eight tiles, each with its lock inside, as the grid scene has them.
  void Build() {
    world.BuildScene("menu", [this](engine::Scene&) {
      GameObject& grid = GameObject::Create("LevelGrid");
      grid.AddComponent<LevelsScript>();
      for (int i = 1; i <= 8; ++i) {
        GameObject& tile = GameObject::Create(std::string("L").append(std::to_string(i)), &grid.transform());
        locks[i - 1] = &GameObject::Create(std::string("l").append(std::to_string(i)), &tile.transform());
      }
    });
    world.Frame();
  }
  int LocksOpen() const {
    int open = 0;
    for (GameObject* lock : locks) open += lock->activeSelf() ? 0 : 1;
    return open;
  }
  GameObject* locks[8] = {};
};

TEST_F(LevelsScriptTest, OpensTheTilesUpToLevelAndNoFurther) {
  struct Case {
    int stored;
    int open;
    int storedAfter;
  };
  const Case cases[] = {
      {0, 1, 1},                // a fresh grid opens the first tile and stores 1
      {3, 3, 3},
      {8, 8, 8},
      {9, 8, 9},                // more than the grid has: all open, the value kept
      {INT_MAX, 8, INT_MAX},    // stops at the tiles that exist
      {-4, 0, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetInt("Level", c.stored);
    engine::LogSink::Instance().Clear();
    Build();
    EXPECT_EQ(LocksOpen(), c.open);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), c.storedAfter);
    EXPECT_FALSE(Logged("no object named l9"));
  }
}

}  // namespace
}  // namespace game

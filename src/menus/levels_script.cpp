/*
 * Runs a grid of eight numbered tiles. Start sends each tile on a first tween whose completion
 * calls the matching position method, which begins the second. Start also hides the locks up to
 * the stored "Level", and btnLevel tests the same value before it opens the play scene. Tiles
 * ("L1") and locks ("l1") differ only in letter case, so the object names must be kept exactly.
 */
#include "menus/levels_script.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;

namespace {
constexpr int kTileCount = 8;
constexpr float kFirstMoveSeconds = 1.0f;
constexpr float kSecondMoveSeconds = 0.5f;

// Tile numbers count from 1, and a move gives a target for one axis only.
struct TileMove {
  int tile;
  const char* axis;
  float to;
};

// In the order the tiles start.
constexpr TileMove kFirstMoves[] = {{1, "x", -2.84f}, {5, "x", -2.84f}, {2, "y", -1.1f},  {3, "y", -1.1f},
                                    {6, "y", 0.445f}, {7, "y", 0.445f}, {4, "x", 2.9f},   {8, "x", 2.9f}};
// Indexed by tile number - 1.
constexpr float kSecondMoveY[] = {0.44f, 0.445f, 0.445f, 0.44f, -1.16f, -1.15f, -1.15f, -1.16f};

// Built with append: GCC 12 misreads "L" + to_string(n) as an overlapping copy.
std::string Numbered(const char* prefix, int n) {
  std::string name(prefix);
  name.append(std::to_string(n));
  return name;
}

// Tiles and locks are found by name; a missing one is reported and skipped.
GameObject* Named(const std::string& name) {
  GameObject* o = GameObject::Find(name);
  if (!o) engine::Debug::LogError("LevelsScript: no object named " + name);
  return o;
}

// tile must be 1 to 8, since tile - 1 indexes kSecondMoveY: tile 5 takes entry 4 and moves to y
// -1.16.
void SecondMove(int tile) {
  if (GameObject* o = Named(Numbered("L", tile)))
    engine::Tween::MoveTo(*o, engine::Tween::Hash("y", kSecondMoveY[tile - 1], "time", kSecondMoveSeconds, "easetype",
                                                  "easeOutBack"));
}
}  // namespace

// Start builds the position names as text for the tween, so renaming one means changing it in both
// places.
const engine::ClassInfo& LevelsScript::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<LevelsScript>("LevelsScript")
                                                      .Op("btnLevel", &LevelsScript::btnLevel)
                                                      .Op("position1", &LevelsScript::position1)
                                                      .Op("position2", &LevelsScript::position2)
                                                      .Op("position3", &LevelsScript::position3)
                                                      .Op("position4", &LevelsScript::position4)
                                                      .Op("position5", &LevelsScript::position5)
                                                      .Op("position6", &LevelsScript::position6)
                                                      .Op("position7", &LevelsScript::position7)
                                                      .Op("position8", &LevelsScript::position8)
                                                      .Field("loadingMenu", &LevelsScript::loadingMenu));
  return info;
}

void LevelsScript::Start() {
  for (const TileMove& move : kFirstMoves) {
    GameObject* tile = Named(Numbered("L", move.tile));
    if (!tile) continue;
    // The completion goes to this component's object and not to the tile, because the position
    // methods live here. For tile 5 the name passed is "position5".
    engine::Tween::MoveTo(*tile, engine::Tween::Hash(move.axis, move.to, "time", kFirstMoveSeconds, "easetype",
                                                     "easeOutBack", "oncomplete", Numbered("position", move.tile),
                                                     "oncompletetarget", &gameObject()));
  }
  // A "Level" of 0 is stored as 1, so the first tile is unlocked and btnLevel(1) is accepted.
  if (PlayerPrefs::GetInt("Level") == 0) PlayerPrefs::SetInt("Level", 1);
  engine::Debug::Log(std::to_string(PlayerPrefs::GetInt("Level")));
  // Bounded by the tiles that exist: a stored "Level" can be any number, up to INT_MAX.
  for (int i = 1; i <= kTileCount && i <= PlayerPrefs::GetInt("Level"); ++i) {
    // With "Level" at 3, l1 to l3 are hidden and l4 to l8 keep their locks.
    if (GameObject* lock = Named(Numbered("l", i))) lock->SetActive(false);
  }
}

void LevelsScript::Update() {
  if (engine::Input::GetKey(engine::KeyCode::Escape)) engine::SceneManager::LoadScene("menu");
}

// A tile above the stored "Level" is ignored: at 3, btnLevel(4) returns and btnLevel(3) goes on.
// The choice is stored before the load is requested, ready for the next scene to read.
void LevelsScript::btnLevel(int num) {
  if (PlayerPrefs::GetInt("Level") < num) return;
  PlayerPrefs::SetInt("levelConditions", num);
  if (loadingMenu) loadingMenu->SetActive(true);
  engine::SceneManager::LoadScene("playscreen");
}

// There is one method per tile because the completion passes no tile number; the method's name
// carries it.
void LevelsScript::position1() { SecondMove(1); }
void LevelsScript::position2() { SecondMove(2); }
void LevelsScript::position3() { SecondMove(3); }
void LevelsScript::position4() { SecondMove(4); }
void LevelsScript::position5() { SecondMove(5); }
void LevelsScript::position6() { SecondMove(6); }
void LevelsScript::position7() { SecondMove(7); }
void LevelsScript::position8() { SecondMove(8); }

}  // namespace game

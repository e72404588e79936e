#pragma once
// The in-memory game state (GameManager) by field name, read and set through the same text
// forms as component fields, for the scripts' "game set" and "game expect" and for dumps.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app::script {

struct GameStateField {
  std::string name;
  std::function<std::string()> get;
  std::function<bool(const std::string&)> set;
};

const std::vector<GameStateField>& GameStateFields();
const GameStateField* FindGameStateField(std::string_view name);
std::string GameStateFieldNames();  // "a, b, c" for messages

}  // namespace app::script

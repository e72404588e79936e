/*
 * Builds a table that pairs field names with functions reading and writing the GameManager state
 * as text. Two templates make the entries, one for members of the instance and one for statics,
 * and both leave the conversion to FieldTraits. Lookup by name and the list of names walk this
 * same table, so a field added there appears in both.
 */
#include "app/script/game_state_fields.h"

#include "core/game_manager.h"
#include "platform/core/field_traits.h"

namespace app::script {

namespace {

// Keeps the member pointer rather than an address, so each get or set asks for the current
// instance.
template <typename F>
GameStateField Member(std::string name, F game::GameManager::*member) {
  return {std::move(name),
          [member] { return engine::FieldTraits<F>::ToText(game::GameManager::Instance().*member); },
          [member](const std::string& text) {
            // Writes straight into the live field; the returned flag is the conversion's own.
            return engine::FieldTraits<F>::FromText(text, game::GameManager::Instance().*member);
          }};
}

// The pointer is kept for the whole program, so it must point to a static field.
template <typename F>
GameStateField Static(std::string name, F* field) {
  return {std::move(name), [field] { return engine::FieldTraits<F>::ToText(*field); },
          [field](const std::string& text) { return engine::FieldTraits<F>::FromText(text, *field); }};
}

}  // namespace

const std::vector<GameStateField>& GameStateFields() {
  using game::GameManager;
  // Built on the first call and never changed after, which keeps pointers from FindGameStateField
  // valid.
  static const std::vector<GameStateField> fields = {
      Static("currentLevel", &GameManager::currentLevel),
      Member("rateUsCount", &GameManager::rateUsCount),
      Member("totalenemyVehicles", &GameManager::totalenemyVehicles),
      Member("pressed", &GameManager::pressed),
      Member("wrongWay", &GameManager::wrongWay),
      Member("rings_collected", &GameManager::rings_collected),
      Member("pause", &GameManager::pause),
      Member("game_over", &GameManager::game_over),
      Member("level_completed", &GameManager::level_completed),
      Member("mode", &GameManager::mode),
  };
  return fields;
}

const GameStateField* FindGameStateField(std::string_view name) {
  for (const auto& f : GameStateFields())
    if (f.name == name) return &f;
  return nullptr;
}

std::string GameStateFieldNames() {
  std::string out;
  for (const auto& f : GameStateFields()) out += (out.empty() ? "" : ", ") + f.name;
  return out;
}

}  // namespace app::script

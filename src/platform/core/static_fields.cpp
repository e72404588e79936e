/*
 * Keeps one program-wide table from "Class.field" names to accessor functions and starting values.
 * Register checks a name and takes a snapshot of the field's text, Find and Names read the table,
 * and ResetAll feeds each snapshot back through its setter. Registration must come first, since
 * ResetAll restores only what the table holds.
 */
#include "platform/core/static_fields.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// Function-local, so registrations from other files' static initialisers find it built.
std::map<std::string, StaticFieldInfo, std::less<>>& Table() {
  static std::map<std::string, StaticFieldInfo, std::less<>> table;
  return table;
}
}  // namespace

bool StaticFieldRegistry::IsWellFormedName(std::string_view name) {
  size_t dot = name.find('.');
  // "A.b" passes with its dot at 1; ".b" fails on dot 0 and "A." because 1 + 1 reaches its size of
  // 2.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= name.size()) return false;
  if (name.find('.', dot + 1) != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"'; });
}

bool StaticFieldRegistry::Register(std::string name, std::function<std::string()> get,
                                   std::function<bool(const std::string&)> set) {
  if (!get || !set || !IsWellFormedName(name)) return false;
  auto& table = Table();
  if (table.count(name)) return false;
  // Read before get is moved into info, which leaves it unusable.
  std::string initial = get();
  StaticFieldInfo info{name, std::move(get), std::move(set), std::move(initial)};
  table.emplace(std::move(name), std::move(info));
  return true;
}

const StaticFieldInfo* StaticFieldRegistry::Find(std::string_view name) {
  auto& table = Table();
  // The table's std::less<> lets a string_view be looked up without building a string.
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

std::vector<std::string> StaticFieldRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, info] : Table()) out.push_back(name);
  return out;
}

void StaticFieldRegistry::ResetAll() {
  for (auto& [name, info] : Table()) info.set(info.initial);
}

}  // namespace engine

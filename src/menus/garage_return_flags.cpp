/*
 * Reads and clears flags through the static field registry: "GoBack" becomes
 * "garagescript.GoBack", and values travel as the texts "true" and "false".
 */
#include "menus/garage_return_flags.h"

#include "platform/core/static_fields.h"

namespace game::GarageReturnFlags {

namespace {
const engine::StaticFieldInfo* Find(const std::string& flag) {
  return engine::StaticFieldRegistry::Find("garagescript." + flag);
}
}  // namespace

bool IsSet(const std::string& flag) {
  const engine::StaticFieldInfo* field = Find(flag);
  return field && field->get() == "true";
}

void Clear(const std::string& flag) {
  if (const engine::StaticFieldInfo* field = Find(flag)) field->set("false");
}

}  // namespace game::GarageReturnFlags

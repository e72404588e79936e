#pragma once
// The garage's static return flags (garagescript.GoBack, GoForward, ComeBack), reached by
// their registered names so the main menu does not depend on the garage's code. A flag the
// garage has not registered reads as clear.
#include <string>

namespace game::GarageReturnFlags {

bool IsSet(const std::string& flag);
void Clear(const std::string& flag);

}  // namespace game::GarageReturnFlags

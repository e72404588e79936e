#pragma once
// bikerace script [--data-dir DIR] [--verbose] FILE...: exit status 0 when every expectation
// of every file passed, 1 when one failed, 2 for bad usage or a script that could not run.
#include "app/commands.h"

namespace app {

int ScriptCommand(const Args& args);

}  // namespace app

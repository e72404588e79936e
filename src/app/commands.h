#pragma once
// The bikerace commands. Each returns the process exit status: 0 success, 1 a failure the
// command reports, 2 bad usage.
#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

int RunCommand(const Args& args);

struct CommandInfo {
  const char* name;
  const char* summary;
  int (*run)(const Args&);
};
const std::vector<CommandInfo>& Commands();

}  // namespace app

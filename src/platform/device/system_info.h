#pragma once
// Facts about the machine the game's quality choice reads.
#include <string>

namespace engine {

struct SystemInfo {
  static int systemMemorySize();   // MB; a setting when one is given, else the machine's total
  static std::string deviceName(); // a setting when one is given, else the host name
};

}  // namespace engine

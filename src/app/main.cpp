// bikerace: plays the game in a window, runs it headless, runs scenario scripts.
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/runtime.h"

namespace {

void PrintHelp() {
  std::printf("usage: bikerace [COMMAND] [OPTIONS]\n\ncommands:\n");
  for (const auto& c : app::Commands()) std::printf("  %-12s %s\n", c.name, c.summary);
  std::printf("\n'bikerace COMMAND --help' lists a command's options. With no command: play.\n");
}

}  // namespace

int main(int argc, char** argv) {
  app::Args args(argv + 1, argv + argc);
  std::string command = "play";
  if (!args.empty()) {
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
      PrintHelp();
      return 0;
    }
    if (args[0].rfind("--", 0) != 0) {
      command = args[0];
      args.erase(args.begin());
    }
  }
  for (const auto& c : app::Commands()) {
    if (command != c.name) continue;
    const int status = c.run(args);
    // Progress that never reached the disk is a failed run, whatever else went well.
    return status == 0 && app::Runtime::SettingsLost() ? 1 : status;
  }
  std::fprintf(stderr, "bikerace: unknown command '%s'\n\n", command.c_str());
  PrintHelp();
  return 2;
}

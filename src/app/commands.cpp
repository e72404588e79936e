/*
 * Holds the table that main walks to print the help list and to match the first argument with a
 * handler. The handlers share one signature, so a new command needs a declaration and a row.
 */
#include "app/commands.h"

namespace app {

int PlayCommand(const Args& args);
int AnalyticsCommand(const Args& args);
int ScriptCommand(const Args& args);
int ScreenshotCommand(const Args& args);

const std::vector<CommandInfo>& Commands() {
  // Built on the first call and shared afterwards; the help lists the rows in this order.
  static const std::vector<CommandInfo> list = {
      {"play", "the game in a window (the default)", PlayCommand},
      {"run", "runs a scene or the autoplay race headless on the simulated clock", RunCommand},
      {"script", "runs scenario scripts headless; prints N passed, N failed", ScriptCommand},
      {"screenshot", "runs a scene headless up to a moment and writes what a player sees as a PNG", ScreenshotCommand},
      {"analytics", "'analytics export' prints the queued analytics events as JSON lines", AnalyticsCommand},
  };
  return list;
}

}  // namespace app

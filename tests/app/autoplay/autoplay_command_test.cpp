// What the command refuses before it runs anything.
#include <gtest/gtest.h>

#include "app/autoplay_command.h"

namespace app {
namespace {

TEST(AutoplayCommand, BadArgumentsAreUsageErrors) {
  const Args cases[] = {
      {"--autoplay"},                                    // not headless
      {"--headless", "--autoplay", "--level", "15"},     // no such level
      {"--headless", "--autoplay", "--level", "-1"},
      {"--headless", "--autoplay", "--bike", "0"},
      {"--headless", "--autoplay", "--bike", "five"},
      {"--headless", "--autoplay", "--races", "0"},
      {"--headless", "--autoplay", "--max-seconds", "-3"},
      {"--headless", "--autoplay", "--scene", "Garage"},  // run's options are not the autoplay's
      {"--headless", "--autoplay", "--level"},
  };
  for (const Args& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(RunAutoplay(args), 2) << joined;
  }
  EXPECT_EQ(RunAutoplay({"--autoplay", "--help"}), 0);
}

}  // namespace
}  // namespace app

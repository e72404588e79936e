#pragma once
// Whether a value read back from the game (a field's text form) is what a script expects:
// the same text, or the same number or list of numbers within a small tolerance, so that
// "0.3" matches a float that prints as 0.300000012.
#include <string>

namespace app::script {

bool ValuesMatch(const std::string& expected, const std::string& actual);
bool NumbersClose(double expected, double actual);

}  // namespace app::script

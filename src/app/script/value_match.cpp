/*
 * Decides whether two texts stand for the same value, trying equal text, then two single numbers,
 * then two lists of numbers.
 */
#include "app/script/value_match.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace app::script {

namespace {

std::optional<double> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  // strtod sets errno on a range error but never clears it, so an old error must be wiped first.
  // The whole text has to be used up: "0.3" is a number, "0.3s" is not.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "(1, 2, 3)", "1,2,3", "RGBA(1, 0, 0, 1)": the numbers, or nothing for any other text.
std::optional<std::vector<double>> NumberList(const std::string& in) {
  std::string s = in;
  if (s.rfind("RGBA", 0) == 0) s = s.substr(4);
  std::string cleaned;
  for (char c : s)
    if (c != '(' && c != ')' && c != ' ') cleaned += c;
  // One number in brackets, such as "(5)", is not a list.
  if (cleaned.find(',') == std::string::npos) return std::nullopt;
  std::vector<double> out;
  size_t start = 0;
  while (true) {
    size_t comma = cleaned.find(',', start);
    auto v = Number(cleaned.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // An empty piece spoils the whole list, so "1,2," is refused.
    if (!v) return std::nullopt;
    out.push_back(*v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

bool NumbersClose(double expected, double actual) {
  // The tolerance is absolute up to 1 and relative above it: 0.000001 for 0.3, but 2 for 2000000.
  double scale = std::max({1.0, std::fabs(expected), std::fabs(actual)});
  return std::fabs(expected - actual) <= 1e-6 * scale;
}

bool ValuesMatch(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  auto e = Number(expected), a = Number(actual);
  if (e && a) return NumbersClose(*e, *a);
  auto el = NumberList(expected), al = NumberList(actual);
  if (el && al && el->size() == al->size()) {
    for (size_t i = 0; i < el->size(); ++i)
      if (!NumbersClose((*el)[i], (*al)[i])) return false;
    return true;
  }
  return false;
}

}  // namespace app::script

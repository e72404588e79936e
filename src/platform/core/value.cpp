/*
 * Converts between text, the loosely typed Value and the plain types it can hold. The Parse
 * functions return nullopt instead of a partial result, and ParseValue uses that to try one
 * reading after another before it keeps the text. The ValueAs functions choose by the kind held
 * and hand a string to the matching parser, so text follows the same rules by either route.
 */
#include "platform/core/value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine {

std::string FormatFloat(float f) {
  char buf[64];
  // Nine significant digits identify any finite float exactly; 0.1f comes out as 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  return buf;
}

std::string ValueToString(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return FormatFloat(f); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}

std::optional<int> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  // strtol reports overflow through errno and leaves it alone on success, so an old error would
  // make good text fail.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // Where long has 64 bits, 3000000000 converts without an error, hence the separate range test.
  // For "12a", end stops at the a and the text is refused.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> ParseFloat(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // strtof accepts "inf" and "nan" without an error, so they are turned away here.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(const std::string& s) {
  if (s == "true" || s == "True" || s == "1") return true;
  if (s == "false" || s == "False" || s == "0") return false;
  return std::nullopt;
}

static std::optional<std::vector<float>> ParseFloatList(const std::string& sIn, size_t count) {
  std::string s;
  for (char c : sIn)
    if (c != '(' && c != ')' && c != ' ') s += c;
  std::vector<float> out;
  size_t start = 0;
  // The <= lets the empty part after a last comma be seen: "1,2," reaches start 4 with size 4, and
  // the empty part fails.
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    auto f = ParseFloat(part);
    if (!f) return std::nullopt;
    out.push_back(*f);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

std::optional<Vector3> ParseVector3(const std::string& s) {
  auto v = ParseFloatList(s, 3);
  if (!v) return std::nullopt;
  return Vector3{(*v)[0], (*v)[1], (*v)[2]};
}

std::optional<Color> ParseColor(const std::string& sIn) {
  std::string s = sIn;
  // "RGBA(1, 0, 0, 1)" becomes "(1, 0, 0, 1)"; ParseFloatList drops the brackets and spaces.
  if (s.rfind("RGBA", 0) == 0) s = s.substr(4);
  if (auto v = ParseFloatList(s, 4)) return Color{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
  if (auto v = ParseFloatList(s, 3)) return Color{(*v)[0], (*v)[1], (*v)[2], 1};
  return std::nullopt;
}

Value ParseValue(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // Integers go first, so "5" is an int and "5.0" a float. "3000000000" is too big for an int and
  // becomes a float.
  if (auto i = ParseInt(text)) return *i;
  if (auto f = ParseFloat(text)) return *f;
  return text;
}

std::optional<int> ValueAsInt(const Value& v) {
  if (auto p = std::get_if<int>(&v)) return *p;
  if (auto p = std::get_if<float>(&v)) {
    // Truncates toward zero like a cast, but a value outside int's range is no int at all.
    if (!std::isfinite(*p) || *p < -2147483648.0f || *p >= 2147483648.0f) return std::nullopt;
    return static_cast<int>(*p);
  }
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  // Text is not truncated as a float is: 3.7f gives 3, but "3.7" gives nullopt.
  if (auto p = std::get_if<std::string>(&v)) return ParseInt(*p);
  return std::nullopt;
}

std::optional<float> ValueAsFloat(const Value& v) {
  if (auto p = std::get_if<float>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return static_cast<float>(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? 1.0f : 0.0f;
  if (auto p = std::get_if<std::string>(&v)) return ParseFloat(*p);
  return std::nullopt;
}

std::optional<bool> ValueAsBool(const Value& v) {
  if (auto p = std::get_if<bool>(&v)) return *p;
  if (auto p = std::get_if<int>(&v)) return *p != 0;
  if (auto p = std::get_if<std::string>(&v)) return ParseBool(*p);
  return std::nullopt;
}

std::string ValueAsString(const Value& v) { return ValueToString(v); }

}  // namespace engine

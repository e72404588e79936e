/*
 * Parses JSON text and reads single integers for the record templates in the header. Text must
 * pass a size check and a bracket scan before the parser sees it, which bounds how deep parsing
 * can recurse. A failure comes back as false with a message, and the prefix helpers add the
 * location to that message as the calls return outward.
 */
#include "platform/net/json_reader.h"

namespace engine::json_detail {

const char* TypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a decimal number";
    case nlohmann::json::value_t::binary: return "binary data";
    case nlohmann::json::value_t::discarded: return "nothing";
  }
  return "nothing";
}

bool ReadInteger(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out, std::string& error) {
  const std::string range = "integer out of range " + std::to_string(min) + ".." + std::to_string(max);
  // The library also reports unsigned values as integers, so this test comes first: read as
  // int64_t, 2^63 would wrap to a negative number. This branch does not compare min and relies on
  // it being zero or below.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) { error = range; return false; }
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v < min || v > max) { error = range; return false; }
    out = v;
    return true;
  }
  if (j.is_number_float()) {
    // 3.0 is written by some servers for 3; 3.5 is not an integer.
    const double d = j.get<double>();
    // Infinity equals its own truncation, so the comparison alone would let it through.
    if (!std::isfinite(d) || d != std::trunc(d)) { error = "expected an integer, found a decimal number"; return false; }
    if (d < static_cast<double>(min) || d > static_cast<double>(max)) { error = range; return false; }
    out = static_cast<int64_t>(d);
    return true;
  }
  error = std::string("expected an integer, found ") + TypeName(j);
  return false;
}

// The innermost caller prefixes first, so a bad id in the third item of a list reads "field 'ads':
// [2]: field 'id': expected an integer, found a string".
void PrefixIndex(size_t index, std::string& error) { error.insert(0, "[" + std::to_string(index) + "]: "); }
void PrefixField(const std::string& name, std::string& error) { error.insert(0, "field '" + name + "': "); }

namespace {
// Depth of brackets outside strings; the parser and the value's destructor both recurse.
bool DepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 64th nested bracket passes and the 65th fails.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}
}  // namespace

bool Parse(std::string_view text, nlohmann::json& out, std::string& error) {
  if (text.size() > kMaxJsonText) {
    error = "JSON text larger than " + std::to_string(kMaxJsonText) + " bytes";
    return false;
  }
  if (!DepthWithin(text, kMaxJsonDepth)) {
    error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    // Malformed text throws before the assignment, so out keeps its old value.
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }
}

}  // namespace engine::json_detail

#pragma once
// A loosely typed value: the argument of a call by name, and the text form of fields that
// scene builders, scenario scripts and dumps read and set.
#include <optional>
#include <string>
#include <variant>

#include "platform/core/math.h"

namespace engine {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

std::string ValueToString(const Value& v);
// Reads "true"/"false", integers, decimals, else keeps the text.
Value ParseValue(const std::string& text);

std::optional<int> ValueAsInt(const Value& v);
std::optional<float> ValueAsFloat(const Value& v);
std::optional<bool> ValueAsBool(const Value& v);
std::string ValueAsString(const Value& v);

// Text forms of field types.
std::string FormatFloat(float f);
std::optional<int> ParseInt(const std::string& s);
std::optional<float> ParseFloat(const std::string& s);
std::optional<bool> ParseBool(const std::string& s);
std::optional<Vector3> ParseVector3(const std::string& s);
std::optional<Color> ParseColor(const std::string& s);

}  // namespace engine

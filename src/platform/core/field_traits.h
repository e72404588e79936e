/*
 * Turns component fields into text and back, with one FieldTraits specialization chosen at compile
 * time by the field's type. ClassBuilder::Field takes ToText as the getter and adds FromText as
 * the setter only where kSettable is true, so read-only types need no FromText. FromText returns
 * false for text it can't use and then leaves the field as it was. Vectors and noted values hand
 * the work to the traits of the type they hold, so any type with a text form also works inside
 * them.
 */
#pragma once
// Text forms of component fields, for scene builders, scenario scripts and dumps.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/noted.h"
#include "platform/core/value.h"

namespace engine {

// Forward declarations and free functions keep the object and component headers out of this one.
class GameObject;
class Component;
std::string ObjectPathOrNull(const GameObject* o);
std::string ComponentOwnerOrNull(const Component* c);
GameObject* FindObjectForField(const std::string& path);  // scripts' path rules, inactive objects too

template <typename F, typename Enable = void>
struct FieldTraits {
  // The condition depends on F, so it fails only when a type without a specialization is actually
  // used, not when this header is read.
  static_assert(sizeof(F) == 0, "no text form for this field type: use Property()");
};

template <>
struct FieldTraits<int> {
  static constexpr bool kSettable = true;
  static std::string ToText(int v) { return std::to_string(v); }
  static bool FromText(const std::string& s, int& out) {
    // Parsed into a temporary first, so that bad text can't leave a half-written value; the other
    // parsed types do the same.
    auto v = ParseInt(s);
    if (v) out = *v;
    return v.has_value();
  }
};
template <>
struct FieldTraits<float> {
  static constexpr bool kSettable = true;
  static std::string ToText(float v) { return FormatFloat(v); }
  static bool FromText(const std::string& s, float& out) {
    auto v = ParseFloat(s);
    if (v) out = *v;
    return v.has_value();
  }
};
template <>
struct FieldTraits<double> {
  static constexpr bool kSettable = true;
  // The value is narrowed to float before formatting, so 16777217 is written from 16777216.
  static std::string ToText(double v) { return FormatFloat(static_cast<float>(v)); }
  static bool FromText(const std::string& s, double& out) {
    auto v = ParseFloat(s);
    if (v) out = *v;
    return v.has_value();
  }
};
template <>
struct FieldTraits<bool> {
  static constexpr bool kSettable = true;
  static std::string ToText(bool v) { return v ? "true" : "false"; }
  static bool FromText(const std::string& s, bool& out) {
    auto v = ParseBool(s);
    if (v) out = *v;
    return v.has_value();
  }
};
template <>
struct FieldTraits<std::string> {
  static constexpr bool kSettable = true;
  static std::string ToText(const std::string& v) { return v; }
  static bool FromText(const std::string& s, std::string& out) { out = s; return true; }
};
template <>
struct FieldTraits<Vector3> {
  static constexpr bool kSettable = true;
  static std::string ToText(const Vector3& v) { return v.ToString(); }
  static bool FromText(const std::string& s, Vector3& out) {
    auto v = ParseVector3(s);
    if (v) out = *v;
    return v.has_value();
  }
};
template <>
struct FieldTraits<Color> {
  static constexpr bool kSettable = true;
  static std::string ToText(const Color& v) { return v.ToString(); }
  static bool FromText(const std::string& s, Color& out) {
    auto v = ParseColor(s);
    if (v) out = *v;
    return v.has_value();
  }
};
// Enums are written as their number, not their name. Renaming an enumerator keeps old text valid,
// but reordering them changes what that text means.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kSettable = true;
  static std::string ToText(E v) { return std::to_string(static_cast<int>(v)); }
  static bool FromText(const std::string& s, E& out) {
    auto v = ParseInt(s);
    if (v) out = static_cast<E>(*v);
    return v.has_value();
  }
};
template <>
struct FieldTraits<GameObject*> {
  static constexpr bool kSettable = true;
  static std::string ToText(const GameObject* v) { return ObjectPathOrNull(v); }
  static bool FromText(const std::string& s, GameObject*& out) {
    // The word "null" clears the field and is taken before any lookup. A path that finds nothing
    // is a failure instead, and keeps the current pointer.
    if (s == "null") { out = nullptr; return true; }
    GameObject* o = FindObjectForField(s);
    if (o) out = o;
    return o != nullptr;
  }
};
// Pointers to components: shown by their object's path, set in code only.
template <typename C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr bool kSettable = false;
  static std::string ToText(const C* v) { return ComponentOwnerOrNull(v); }
};
// Written as a list for display: {1, 2, 3} of int gives "[1, 2, 3]" and an empty vector "[]".
// Strings inside are not quoted, so a comma in one looks like a separator.
template <typename T>
struct FieldTraits<std::vector<T>> {
  static constexpr bool kSettable = false;
  static std::string ToText(const std::vector<T>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      out += FieldTraits<T>::ToText(v[i]);
    }
    return out + "]";
  }
};

// A noted field reads and writes as its value does; a write through the text form is noted.
template <typename T>
struct FieldTraits<Noted<T>, void> {
  static constexpr bool kSettable = FieldTraits<T>::kSettable;
  static std::string ToText(const Noted<T>& v) { return FieldTraits<T>::ToText(v.get()); }
  static bool FromText(const std::string& s, Noted<T>& out) {
    // Parsing works on a copy, so the noted field is assigned only after success and a rejected
    // text leaves no write behind.
    T value = out.get();
    if (!FieldTraits<T>::FromText(s, value)) return false;
    out = value;
    return true;
  }
};

}  // namespace engine

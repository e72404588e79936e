#pragma once
// Fills a plain record's fields by name from JSON text, the way game code reads a feed entry:
//
//   struct IconAd { int32_t id = 0; std::string bundle_id; bool active = false; ...
//     static const engine::JsonRecord<IconAd>& JsonFields(); };
//   const engine::JsonRecord<IconAd>& IconAd::JsonFields() {
//     static const auto fields = engine::JsonRecord<IconAd>()
//         .Field("id", &IconAd::id).Field("bundle_id", &IconAd::bundle_id).Field("active", &IconAd::active);
//     return fields;
//   }
//   IconAd ad; std::string error;
//   if (!engine::JsonUtility::FromJson(text, ad, error)) Debug::LogError(error);
//
// Keys are matched to field names exactly; other keys are ignored; absent keys and null values
// leave a field as it was. Field types: int32_t, int64_t, float, double, bool, std::string, records
// with their own JsonFields(), and std::vector of any of these. A value of the wrong type, an
// integer out of range, malformed JSON or nesting deeper than kMaxJsonDepth is an error: the
// record is then left exactly as it was and the error text says where. Nothing is thrown.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;
inline constexpr size_t kMaxJsonText = 4 * 1024 * 1024;

template <typename T>
class JsonRecord;

namespace json_detail {

template <typename T, typename = void>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<T, std::void_t<decltype(T::JsonFields())>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

const char* TypeName(const nlohmann::json& j);
bool ReadInteger(const nlohmann::json& j, int64_t min, int64_t max, int64_t& out, std::string& error);
// Say where in the record an error was: "[2]: ..." and "field 'id': ...".
void PrefixIndex(size_t index, std::string& error);
void PrefixField(const std::string& name, std::string& error);

// Reads one value into out; on error out may be partly written (callers work on a copy).
template <typename F>
bool ReadValue(const nlohmann::json& j, F& out, std::string& error) {
  if constexpr (std::is_same_v<F, bool>) {
    if (!j.is_boolean()) { error = std::string("expected true or false, found ") + TypeName(j); return false; }
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<F>) {
    int64_t v = 0;
    if (!ReadInteger(j, std::numeric_limits<F>::min(), std::numeric_limits<F>::max(), v, error)) return false;
    out = static_cast<F>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<F>) {
    if (!j.is_number()) { error = std::string("expected a number, found ") + TypeName(j); return false; }
    const double d = j.get<double>();
    if (std::is_same_v<F, float> && std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
      error = "number out of range for a float";
      return false;
    }
    out = static_cast<F>(d);
    return true;
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!j.is_string()) { error = std::string("expected a string, found ") + TypeName(j); return false; }
    out = j.get_ref<const std::string&>();
    return true;
  } else if constexpr (IsVector<F>::value) {
    if (!j.is_array()) { error = std::string("expected an array, found ") + TypeName(j); return false; }
    F items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename F::value_type item{};
      if (!ReadValue(j[i], item, error)) { PrefixIndex(i, error); return false; }
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsRecord<F>::value) {
    return F::JsonFields().Fill(j, out, error);
  } else {
    static_assert(sizeof(F) == 0, "no JSON form for this field type");
  }
}

// Parses text to a JSON value with the depth and size limits; false with an error text.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace json_detail

template <typename T>
class JsonRecord {
 public:
  template <typename F>
  JsonRecord& Field(std::string name, F T::*member) {
    fields_.push_back({std::move(name), [member](const nlohmann::json& j, T& record, std::string& error) {
                         return json_detail::ReadValue(j, record.*member, error);
                       }});
    return *this;
  }

  // Fills record from a JSON object; on error record may be partly written.
  bool Fill(const nlohmann::json& j, T& record, std::string& error) const {
    if (!j.is_object()) { error = std::string("expected an object, found ") + json_detail::TypeName(j); return false; }
    for (const auto& f : fields_) {
      auto it = j.find(f.name);
      if (it == j.end() || it->is_null()) continue;
      if (!f.read(*it, record, error)) { json_detail::PrefixField(f.name, error); return false; }
    }
    return true;
  }

 private:
  struct Entry {
    std::string name;
    std::function<bool(const nlohmann::json&, T&, std::string&)> read;
  };
  std::vector<Entry> fields_;
};

struct JsonUtility {
  // One JSON object into out. On any error out is unchanged and error says why.
  template <typename T>
  static bool FromJson(std::string_view text, T& out, std::string& error) {
    nlohmann::json j;
    if (!json_detail::Parse(text, j, error)) return false;
    T copy = out;
    if (!T::JsonFields().Fill(j, copy, error)) return false;
    out = std::move(copy);
    return true;
  }
  // A JSON array of objects into out (replacing its contents). On any error out is unchanged.
  template <typename T>
  static bool FromJsonArray(std::string_view text, std::vector<T>& out, std::string& error) {
    nlohmann::json j;
    if (!json_detail::Parse(text, j, error)) return false;
    std::vector<T> items;
    if (!json_detail::ReadValue(j, items, error)) return false;
    out = std::move(items);
    return true;
  }
};

}  // namespace engine

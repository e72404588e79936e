#pragma once
// The parameters of one tween request: keys matched without regard to case ("isLocal",
// "islocal" and "ISLOCAL" are one key), each holding a float, int, bool, text, vector or
// object. Built with Tween::Hash("x", 5.0f, "time", 2.0f, "easetype", "linear").
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

enum class EaseType { linear, easeOutSine, easeOutExpo, easeOutBack, easeOutElastic };
enum class LoopType { none, loop, pingPong };

const char* EaseTypeName(EaseType e);
const char* LoopTypeName(LoopType l);
std::optional<EaseType> ParseEaseType(std::string_view name);  // any letter case
std::optional<LoopType> ParseLoopType(std::string_view name);  // any letter case

using TweenValue = std::variant<float, int, bool, std::string, Vector3, GameObject*>;

class TweenArgs {
 public:
  TweenArgs() = default;

  // Sets (or replaces) a key.
  TweenArgs& Set(std::string_view key, TweenValue value);
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  const TweenValue* Find(std::string_view key) const;
  // Keys as given the first time, in the order given.
  std::vector<std::string> Keys() const;
  size_t size() const { return entries_.size(); }

  // Typed reads; nullopt when absent or of a type that does not convert (ints and floats
  // convert to each other; "true"/"false" and numbers in text are not read as such).
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<Vector3> GetVector3(std::string_view key) const;
  // nullopt when absent; a held null pointer reads as nullptr.
  std::optional<GameObject*> GetObject(std::string_view key) const;

  // Same keys (in any case and order) with equal values.
  bool operator==(const TweenArgs& other) const;
  std::string ToString() const;

 private:
  struct Entry {
    std::string key;      // as given
    std::string folded;   // lower case, for matching
    TweenValue value;
  };
  std::vector<Entry> entries_;
};

std::string TweenValueToString(const TweenValue& v);

namespace detail {
template <typename V>
TweenValue ToTweenValue(V&& v) {
  using D = std::decay_t<V>;
  if constexpr (std::is_same_v<D, bool>) return TweenValue(v);
  else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return TweenValue(static_cast<float>(v));
  else if constexpr (std::is_integral_v<D>) return TweenValue(static_cast<int>(v));
  else if constexpr (std::is_same_v<D, EaseType>) return TweenValue(std::string(EaseTypeName(v)));
  else if constexpr (std::is_same_v<D, LoopType>) return TweenValue(std::string(LoopTypeName(v)));
  else if constexpr (std::is_same_v<D, Vector3>) return TweenValue(v);
  else if constexpr (std::is_convertible_v<D, GameObject*> && !std::is_convertible_v<D, std::string_view>)
    return TweenValue(static_cast<GameObject*>(v));
  else if constexpr (std::is_convertible_v<D, std::string_view>) return TweenValue(std::string(std::string_view(v)));
  else static_assert(sizeof(D) == 0, "tween values are float, int, bool, text, Vector3, GameObject* or an ease/loop type");
}

inline void AddPairs(TweenArgs&) {}
template <typename K, typename V, typename... Rest>
void AddPairs(TweenArgs& args, K&& key, V&& value, Rest&&... rest) {
  static_assert(std::is_convertible_v<K, std::string_view>, "tween keys are text");
  args.Set(std::string_view(key), ToTweenValue(std::forward<V>(value)));
  AddPairs(args, std::forward<Rest>(rest)...);
}
}  // namespace detail

}  // namespace engine

/*
 * Stores tween parameters as a small list searched linearly, and turns values into text and enum
 * names to and from it. Set folds each key to lower case and keeps one entry per folded key; typed
 * reads and comparison go through Find and rely on that uniqueness. Typed reads look at the type
 * actually held, so an absent key and a wrong type both come back as nullopt, and Has tells them
 * apart.
 */
#include "platform/tween/tween_args.h"

#include <algorithm>
#include <cctype>

#include "platform/core/game_object.h"
#include "platform/core/value.h"

namespace engine {

namespace {

std::string Fold(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative char values, which non-ASCII bytes can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const char* EaseTypeName(EaseType e) {
  switch (e) {
    case EaseType::linear: return "linear";
    case EaseType::easeOutSine: return "easeOutSine";
    case EaseType::easeOutExpo: return "easeOutExpo";
    case EaseType::easeOutBack: return "easeOutBack";
    case EaseType::easeOutElastic: return "easeOutElastic";
  }
  return "easeOutExpo";
}

const char* LoopTypeName(LoopType l) {
  switch (l) {
    case LoopType::none: return "none";
    case LoopType::loop: return "loop";
    case LoopType::pingPong: return "pingPong";
  }
  return "none";
}

std::optional<EaseType> ParseEaseType(std::string_view name) {
  // A new curve must be added here as well as in EaseTypeName, or its name parses as nullopt.
  for (EaseType e : {EaseType::linear, EaseType::easeOutSine, EaseType::easeOutExpo, EaseType::easeOutBack,
                     EaseType::easeOutElastic})
    if (SameFolded(name, EaseTypeName(e))) return e;
  return std::nullopt;
}

std::optional<LoopType> ParseLoopType(std::string_view name) {
  for (LoopType l : {LoopType::none, LoopType::loop, LoopType::pingPong})
    if (SameFolded(name, LoopTypeName(l))) return l;
  return std::nullopt;
}

TweenArgs& TweenArgs::Set(std::string_view key, TweenValue value) {
  std::string folded = Fold(key);
  for (Entry& e : entries_)
    if (e.folded == folded) {
      // The first spelling and position stay: setting "Time" to 1 and then "time" to 2 leaves one
      // entry, "Time", holding 2.
      e.value = std::move(value);
      return *this;
    }
  entries_.push_back({std::string(key), std::move(folded), std::move(value)});
  return *this;
}

const TweenValue* TweenArgs::Find(std::string_view key) const {
  // The returned pointer refers into entries_, so a later Set that adds a key can invalidate it.
  for (const Entry& e : entries_)
    if (SameFolded(e.folded, key)) return &e.value;
  return nullptr;
}

std::vector<std::string> TweenArgs::Keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.key);
  return out;
}

std::optional<float> TweenArgs::GetFloat(std::string_view key) const {
  const TweenValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* f = std::get_if<float>(v)) return *f;
  // A bool is a separate alternative, so true is not read as 1 here.
  if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
  return std::nullopt;
}

std::optional<bool> TweenArgs::GetBool(std::string_view key) const {
  const TweenValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* b = std::get_if<bool>(v)) return *b;
  return std::nullopt;
}

std::optional<std::string> TweenArgs::GetString(std::string_view key) const {
  const TweenValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* s = std::get_if<std::string>(v)) return *s;
  return std::nullopt;
}

std::optional<Vector3> TweenArgs::GetVector3(std::string_view key) const {
  const TweenValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* p = std::get_if<Vector3>(v)) return *p;
  return std::nullopt;
}

std::optional<GameObject*> TweenArgs::GetObject(std::string_view key) const {
  const TweenValue* v = Find(key);
  if (!v) return std::nullopt;
  if (auto* o = std::get_if<GameObject*>(v)) return *o;
  return std::nullopt;
}

bool TweenArgs::operator==(const TweenArgs& other) const {
  // With unique keys, equal sizes and a one-way lookup are enough to prove that the key sets
  // match.
  if (entries_.size() != other.entries_.size()) return false;
  for (const Entry& e : entries_) {
    const TweenValue* o = other.Find(e.folded);
    // Variants are equal only when they hold the same type, so x as int 1 differs from x as 1.0f,
    // and a NaN value makes a set unequal even to itself.
    if (!o || !(*o == e.value)) return false;
  }
  return true;
}

std::string TweenValueToString(const TweenValue& v) {
  struct Visitor {
    std::string operator()(float f) const { return FormatFloat(f); }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Vector3& p) const { return p.ToString(); }
    // Reads the object's name, so a non-null pointer must still refer to a live object.
    std::string operator()(GameObject* o) const { return o ? o->name() : std::string("null"); }
  };
  return std::visit(Visitor{}, v);
}

std::string TweenArgs::ToString() const {
  std::string out = "{";
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i) out += ", ";
    out += entries_[i].key + ": " + TweenValueToString(entries_[i].value);
  }
  return out + "}";
}

}  // namespace engine

#pragma once
// Each component class lists its public operations and its designer-set fields in one table,
// so timed calls, tween completions, animation events, button bindings, scene builders,
// scenario scripts and dumps reach them by name:
//
//   const engine::ClassInfo& play::StaticClass() {
//     static const engine::ClassInfo info = engine::ClassInfo::Of<play>("play")
//         .Op("OnOppo", &play::OnOppo)
//         .Op("TaskShow", &play::TaskShow)          // returns a Sequence: started as one
//         .Field("laps", &play::laps);
//     return info;
//   }
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/value.h"

namespace engine {

struct OperationInfo {
  std::string name;
  // False when the argument could not be converted to the parameter's type.
  std::function<bool(Component&, const Value&)> call;
  int arity = 0;
  bool isSequence = false;
  // Sequence operations only: starts it and gives its handle; nullopt when the argument
  // could not be converted.
  std::function<std::optional<Coroutine>(Component&, const Value&)> start;
};

struct FieldInfo {
  std::string name;
  std::function<std::string(const Component&)> get;
  std::function<bool(Component&, const std::string&)> set;  // null for read-only fields
};

template <typename T>
class ClassBuilder;

class ClassInfo {
 public:
  explicit ClassInfo(std::string name = "Component", const ClassInfo* base = nullptr)
      : name_(std::move(name)), base_(base) {}
  template <typename T>
  static ClassBuilder<T> Of(std::string name, const ClassInfo* base = nullptr);

  const std::string& name() const { return name_; }
  const OperationInfo* FindOperation(std::string_view op) const;
  const FieldInfo* FindField(std::string_view field) const;
  // Own entries first, then the base class's.
  std::vector<const FieldInfo*> AllFields() const;
  std::vector<const OperationInfo*> AllOperations() const;

 private:
  template <typename T>
  friend class ClassBuilder;
  std::string name_;
  const ClassInfo* base_;
  std::vector<OperationInfo> ops_;
  std::vector<FieldInfo> fields_;
};

namespace detail {
template <typename A>
std::optional<std::decay_t<A>> ConvertArg(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) return ValueAsInt(v);
  else if constexpr (std::is_same_v<D, float>) return ValueAsFloat(v);
  else if constexpr (std::is_same_v<D, bool>) return ValueAsBool(v);
  else if constexpr (std::is_same_v<D, std::string>) return ValueAsString(v);
  else static_assert(sizeof(D) == 0, "operations take no argument or one int, float, bool or string");
}
}  // namespace detail

template <typename T>
class ClassBuilder {
 public:
  ClassBuilder(std::string name, const ClassInfo* base) : info_(std::move(name), base) {}

  ClassBuilder& Op(std::string name, void (T::*fn)()) {
    info_.ops_.push_back({std::move(name), [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); return true; }, 0, false, nullptr});
    return *this;
  }
  template <typename A>
  ClassBuilder& Op(std::string name, void (T::*fn)(A)) {
    info_.ops_.push_back({std::move(name),
                          [fn](Component& c, const Value& v) {
                            auto a = detail::ConvertArg<A>(v);
                            if (!a) return false;
                            (static_cast<T&>(c).*fn)(*a);
                            return true;
                          },
                          1, false, nullptr});
    return *this;
  }
  ClassBuilder& Op(std::string name, Sequence (T::*fn)()) {
    return SequenceOp(std::move(name), 0, [fn](Component& c, const Value&) -> std::optional<Coroutine> {
      return c.StartCoroutine((static_cast<T&>(c).*fn)());
    });
  }
  template <typename A>
  ClassBuilder& Op(std::string name, Sequence (T::*fn)(A)) {
    return SequenceOp(std::move(name), 1, [fn](Component& c, const Value& v) -> std::optional<Coroutine> {
      auto a = detail::ConvertArg<A>(v);
      if (!a) return std::nullopt;
      return c.StartCoroutine((static_cast<T&>(c).*fn)(*a));
    });
  }
  // A field read and set through its text form (see field_traits.h for the types).
  template <typename F>
  ClassBuilder& Field(std::string name, F T::*member) {
    FieldInfo f{std::move(name),
                [member](const Component& c) { return FieldTraits<F>::ToText(static_cast<const T&>(c).*member); },
                nullptr};
    if constexpr (FieldTraits<F>::kSettable) {
      f.set = [member](Component& c, const std::string& text) {
        return FieldTraits<F>::FromText(text, static_cast<T&>(c).*member);
      };
    }
    info_.fields_.push_back(std::move(f));
    return *this;
  }
  // A field with its own getter and setter (setter may be null: read-only).
  ClassBuilder& Property(std::string name, std::function<std::string(const T&)> get,
                         std::function<bool(T&, const std::string&)> set = nullptr) {
    FieldInfo f{std::move(name), [get](const Component& c) { return get(static_cast<const T&>(c)); }, nullptr};
    if (set) f.set = [set](Component& c, const std::string& text) { return set(static_cast<T&>(c), text); };
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  operator ClassInfo() && { return std::move(info_); }
  // The chain of Op/Field calls yields an lvalue builder: the table is copied out of it.
  operator ClassInfo() & { return info_; }

 private:
  ClassBuilder& SequenceOp(std::string name, int arity,
                           std::function<std::optional<Coroutine>(Component&, const Value&)> start) {
    OperationInfo op{std::move(name), [start](Component& c, const Value& v) { return start(c, v).has_value(); },
                     arity, true, start};
    info_.ops_.push_back(std::move(op));
    return *this;
  }

  ClassInfo info_;
};

template <typename T>
ClassBuilder<T> ClassInfo::Of(std::string name, const ClassInfo* base) {
  return ClassBuilder<T>(std::move(name), base);
}

}  // namespace engine

// Declares the table inside a component class.
#define ENGINE_COMPONENT(Type)                                                       \
 public:                                                                             \
  static const ::engine::ClassInfo& StaticClass();                                   \
  const ::engine::ClassInfo& classInfo() const override { return StaticClass(); }    \
  ::engine::FrameHooks frameHooks() const override {                                 \
    return {::engine::FrameHookMask<decltype(&Type::FixedUpdate), decltype(&Type::Update), \
                                    decltype(&Type::LateUpdate)>(),                  \
            &typeid(Type),                                                           \
            ::engine::ContactHookMask<decltype(&Type::OnTriggerEnter), decltype(&Type::OnTriggerStay), \
                                      decltype(&Type::OnTriggerExit), decltype(&Type::OnCollisionEnter)>()}; \
  }                                                                                  \
                                                                                     \
 private:

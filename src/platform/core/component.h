#pragma once
// The base of every behaviour on a scene object. The World calls the hooks at the moments
// the frame order gives; each is a no-op by default.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/sequence.h"
#include "platform/core/value.h"

namespace engine {

class GameObject;
class Transform;
class ClassInfo;
class Collider;
class Component;
struct Collision;
struct PointerEventData;

// The per-frame hooks a class overrides. The World walks only the components that have a
// hook, so the many scene pieces with none (colliders, renderers, markers) cost nothing a frame.
enum FrameHook : uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kAllFrameHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};
// The same for the physics hooks, so a touch is only told to the components that listen.
enum ContactHook : uint8_t {
  kHookTriggerEnter = 1,
  kHookTriggerStay = 2,
  kHookTriggerExit = 4,
  kHookCollisionEnter = 8,
  kAllContactHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit | kHookCollisionEnter,
};
struct FrameHooks {
  uint8_t mask;
  const std::type_info* declaredBy;  // the class the mask was worked out for
  uint8_t contactMask = kAllContactHooks;
};
// A member pointer still of Component's type means the class left the hook alone.
template <typename Fixed, typename Update, typename Late>
constexpr uint8_t FrameHookMask() {
  using Unchanged = void (Component::*)();
  return static_cast<uint8_t>((std::is_same_v<Fixed, Unchanged> ? 0 : kHookFixedUpdate) |
                              (std::is_same_v<Update, Unchanged> ? 0 : kHookUpdate) |
                              (std::is_same_v<Late, Unchanged> ? 0 : kHookLateUpdate));
}

template <typename Enter, typename Stay, typename Exit, typename Collide>
constexpr uint8_t ContactHookMask() {
  using Unchanged = void (Component::*)(Collider&);
  using UnchangedCollision = void (Component::*)(const Collision&);
  return static_cast<uint8_t>((std::is_same_v<Enter, Unchanged> ? 0 : kHookTriggerEnter) |
                              (std::is_same_v<Stay, Unchanged> ? 0 : kHookTriggerStay) |
                              (std::is_same_v<Exit, Unchanged> ? 0 : kHookTriggerExit) |
                              (std::is_same_v<Collide, UnchangedCollision> ? 0 : kHookCollisionEnter));
}

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }
  // The class's table of named operations and fields; see class_info.h.
  virtual const ClassInfo& classInfo() const;
  const std::string& className() const;
  // Set by ENGINE_COMPONENT; a class without it (or a subclass of one that has it but lacks
  // it itself) is given every hook, so nothing it overrides is ever skipped.
  virtual FrameHooks frameHooks() const { return {kAllFrameHooks, &typeid(Component)}; }
  uint8_t frameHookMask() const;
  // Asked for every contact the physics reports: worked out once, then read inline.
  uint8_t contactHookMask() const {
    return (contactHooks_ & kContactHooksKnown) ? static_cast<uint8_t>(contactHooks_ & kAllContactHooks) : LearnContactHooks();
  }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Calls by name through the class's table. Unknown names are logged as errors.
  void Invoke(const std::string& operation, float seconds);
  void InvokeRepeating(const std::string& operation, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& operation) const;
  // Runs the named operation now; false (and an error line) when the class has none.
  bool CallOperation(std::string_view operation, const Value& arg = {});
  bool HasOperation(std::string_view operation) const;

  Coroutine StartCoroutine(Sequence sequence);
  Coroutine StartCoroutine(const std::string& operation);  // an operation that returns a Sequence
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, set with gameObject_
  static constexpr uint8_t kContactHooksKnown = 0x80;
  uint8_t LearnContactHooks() const;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;   // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  mutable uint8_t contactHooks_ = 0;  // worked out on first use; the top bit says it is
  uint64_t serial_ = 0;          // creation order
};

}  // namespace engine

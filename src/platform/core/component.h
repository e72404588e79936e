#pragma once
// The base of every behaviour on a scene object. The World calls the hooks at the moments
// the frame order gives; each is a no-op by default.
#include <string>
#include <string_view>

#include "platform/core/sequence.h"
#include "platform/core/value.h"

namespace engine {

class GameObject;
class Transform;
class ClassInfo;
class Collider;
struct Collision;
struct PointerEventData;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The class's table of named operations and fields; see class_info.h.
  virtual const ClassInfo& classInfo() const;
  const std::string& className() const;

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
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;   // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  uint64_t serial_ = 0;          // creation order
};

}  // namespace engine

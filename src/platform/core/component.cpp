/*
 * Gives components their calls by name, timed calls and coroutines. Names are resolved through the
 * class table from classInfo(), and a name that isn't there is logged and refused before anything
 * is scheduled. Timed calls and running sequences are kept by the current World, with the
 * component passed along as their owner. The hook masks tell which hooks a class overrides, and
 * fall back to all of them when the class's own answer is not certain.
 */
#include "platform/core/component.h"

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

Component::~Component() = default;


// Used by classes without a table of their own: they report the name "Component" and have no
// operations, so calls by name on them are refused.
const ClassInfo& Component::classInfo() const {
  static const ClassInfo info("Component");
  return info;
}

const std::string& Component::className() const { return classInfo().name(); }

uint8_t Component::frameHookMask() const {
  FrameHooks h = frameHooks();
  // A subclass without ENGINE_COMPONENT inherits its parent's frameHooks(), whose mask knows
  // nothing of the subclass's overrides. declaredBy then differs from the real type, and every
  // hook is assumed.
  return *h.declaredBy == typeid(*this) ? h.mask : static_cast<uint8_t>(kAllFrameHooks);
}

uint8_t Component::LearnContactHooks() const {
  FrameHooks h = frameHooks();
  // The known bit is stored along with the mask so that a class with no contact hooks caches 0x80
  // rather than 0, which would read as not worked out yet.
  contactHooks_ =
      static_cast<uint8_t>(kContactHooksKnown | (*h.declaredBy == typeid(*this) ? h.contactMask : static_cast<uint8_t>(kAllContactHooks)));
  return contactHooks_ & kAllContactHooks;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Attach there is no object, so only the flag changes and the World is not told.
  if (gameObject_) World::current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::HasOperation(std::string_view op) const { return classInfo().FindOperation(op) != nullptr; }

bool Component::CallOperation(std::string_view op, const Value& arg) {
  const OperationInfo* info = classInfo().FindOperation(op);
  if (!info) {
    Debug::LogError("Trying to call method: " + className() + "." + std::string(op) + " couldn't be called.");
    return false;
  }
  // For a sequence operation this starts the coroutine and drops its handle; use StartCoroutine to
  // keep it.
  if (!info->call(*this, arg)) {
    Debug::LogError("Method " + className() + "." + std::string(op) + " can't take the argument '" +
                    ValueToString(arg) + "'");
    return false;
  }
  return true;
}

// A timed call must not outlive its component: one asked of a destroyed component is refused.
static bool RefusedAsDestroyed(const Component& c, const std::string& op) {
  if (!c.destroyed()) return false;
  Debug::LogError("Trying to Invoke method: " + c.className() + "." + op + " on a destroyed object.");
  return true;
}

void Component::Invoke(const std::string& op, float seconds) {
  if (RefusedAsDestroyed(*this, op)) return;
  if (!HasOperation(op)) {
    Debug::LogError("Trying to Invoke method: " + className() + "." + op + " couldn't be called.");
    return;
  }
  World::current().AddTimedCall(*this, op, seconds, 0);
}

void Component::InvokeRepeating(const std::string& op, float seconds, float repeatRate) {
  if (RefusedAsDestroyed(*this, op)) return;
  if (!HasOperation(op)) {
    Debug::LogError("Trying to Invoke method: " + className() + "." + op + " couldn't be called.");
    return;
  }
  if (repeatRate <= 0.00001f) {
    Debug::LogError("InvokeRepeating: repeat rate must be greater than zero; " + op + " is called once");
    // Zero is the rate Invoke passes for a single call.
    repeatRate = 0;
  }
  World::current().AddTimedCall(*this, op, seconds, repeatRate);
}

void Component::CancelInvoke() { World::current().CancelTimedCalls(*this, nullptr); }
void Component::CancelInvoke(const std::string& op) { World::current().CancelTimedCalls(*this, &op); }
bool Component::IsInvoking() const { return World::current().HasTimedCall(*this, nullptr); }
bool Component::IsInvoking(const std::string& op) const { return World::current().HasTimedCall(*this, &op); }

Coroutine Component::StartCoroutine(Sequence sequence) { return World::current().StartSequence(*this, std::move(sequence)); }

Coroutine Component::StartCoroutine(const std::string& op) {
  const OperationInfo* info = classInfo().FindOperation(op);
  // Plain operations have an empty start function, and calling that would throw, so isSequence is
  // checked first.
  if (!info || !info->isSequence) {
    Debug::LogError("Coroutine '" + op + "' couldn't be started!");
    return {};
  }
  std::optional<Coroutine> started = info->start(*this, {});
  if (!started) Debug::LogError("Coroutine '" + op + "' couldn't be started: it needs an argument");
  return started.value_or(Coroutine{});
}

void Component::StopCoroutine(Coroutine c) {
  if (c.id) World::current().StopSequence(c.id);
}
void Component::StopAllCoroutines() { World::current().StopSequences(*this); }

}  // namespace engine

/*
 * Binds a listener to a named operation without keeping a pointer to its component. Make checks
 * the target and records the object's serial, the component's index and its class name. Call
 * resolves those three afresh on each run and passes on either the fixed argument or the event's
 * own value.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine::detail {

Value ToValue(float v) { return v; }
Value ToValue(int v) { return v; }
Value ToValue(bool v) { return v; }
Value ToValue(const std::string& v) { return v; }

bool OperationBinding::Make(Component* target, const std::string& op, const Value& arg, bool fixed, OperationBinding& out) {
  // Both refusals come before the first write to out, so a failed bind leaves it untouched.
  if (!target || target->destroyed()) {
    Debug::LogError("Listener '" + op + "' not bound: no component to call it on");
    return false;
  }
  if (!target->HasOperation(op)) {
    Debug::LogError("Listener not bound: " + target->className() + " on '" + World::current().PathOf(target->gameObject()) +
                    "' has no operation '" + op + "'");
    return false;
  }
  // The position in the list tells apart two components of the same class on one object.
  const auto& comps = target->gameObject().components();
  size_t index = 0;
  while (index < comps.size() && comps[index].get() != target) ++index;
  out.objectSerial = target->gameObject().serial();
  out.componentIndex = index;
  out.className = target->className();
  out.operation = op;
  out.argument = arg;
  out.hasFixedArgument = fixed;
  return true;
}

void OperationBinding::Call(const Value& eventValue) const {
  // Found again each time: the object may have been destroyed, or its scene unloaded.
  GameObject* owner = nullptr;
  for (GameObject* o : World::current().AllObjects())
    if (o->serial() == objectSerial) {
      owner = o;
      break;
    }
  Component* c = nullptr;
  if (owner && componentIndex < owner->components().size()) {
    Component* candidate = owner->components()[componentIndex].get();
    // The slot may hold another kind of component by now, so the class name must match too.
    if (!candidate->destroyed() && candidate->className() == className) c = candidate;
  }
  if (!c) {
    Debug::LogWarning("Listener " + className + "." + operation + " skipped: its component no longer exists");
    return;
  }
  // Bound with a fixed 3, the operation receives 3 whatever value the event carried.
  c->CallOperation(operation, hasFixedArgument ? argument : eventValue);
}

}  // namespace engine::detail

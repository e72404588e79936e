#pragma once
// Scene references of the race components. A missing one is a scene data error: the step
// that meets it ends, and the log says which component and which reference. Per-frame steps
// meet the same gap every frame, so each gap is reported once per component.
#include <set>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

class MissingReferences {
 public:
  // True when `ref` is set; otherwise logs "<Class> on <object>: <what> is missing" the
  // first time this component meets that gap, and returns false.
  bool Present(const void* ref, const engine::Component& owner, std::string_view what) {
    if (ref) return true;
    if (reported_.emplace(what).second)
      engine::Debug::LogError(owner.className() + " on " + owner.gameObject().name() + ": " + std::string(what) +
                              " is missing");
    return false;
  }

 private:
  std::set<std::string, std::less<>> reported_;
};

// A direct child by name (inactive children count), or null.
inline engine::GameObject* ChildNamed(engine::GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// The device reports a way out: carrier data or a local network.
bool DeviceOnline();

}  // namespace game

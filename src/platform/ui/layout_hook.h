#pragma once
// Components that take part in the interface's layout pass (EventSystem::Layout, run before
// every hit test and draw): FitSelf places the object's own rectangle inside its parent's
// before it is synced, ArrangeChildren places the children before they are.
#include <cstdint>
#include <cstring>

#include "platform/render/rect.h"

namespace engine {

class Component;
class RectTransform;

class LayoutHook {
 public:
  virtual ~LayoutHook() = default;
  virtual void FitSelf(RectTransform& /*self*/, const Rect& /*parentRect*/) {}
  virtual void ArrangeChildren(RectTransform& /*self*/, const Rect& /*ownRect*/) {}
  // The hook's own settings folded into one number (FoldSettings below). A tree is laid out
  // again when anything in it changed or a hook's settings did, which code and scripts
  // write directly.
  virtual uint64_t SettingsKey() const = 0;
  // Whether the hook reads its children's placements (their position, rotation or scale).
  // When one does, a child that moved, turned or scaled brings a whole pass; otherwise the
  // pass goes down the moved branch alone.
  virtual bool ReadsChildPlacements() const { return true; }
};

// Folds values into a settings key, byte for byte.
template <typename... T>
uint64_t FoldSettings(const T&... values) {
  uint64_t h = 1469598103934665603ull;
  auto fold = [&h](const auto& v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  };
  (fold(values), ...);
  return h;
}

// What each layout component's OnEnable and OnDisable call.
void RegisterLayoutHook(Component& c);
void UnregisterLayoutHook(Component& c);

}  // namespace engine

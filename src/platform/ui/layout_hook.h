#pragma once
// Components that take part in the interface's layout pass (EventSystem::Layout, run before
// every hit test and draw): FitSelf places the object's own rectangle inside its parent's
// before it is synced, ArrangeChildren places the children before they are.
#include "platform/render/rect.h"

namespace engine {

class Component;
class RectTransform;

class LayoutHook {
 public:
  virtual ~LayoutHook() = default;
  virtual void FitSelf(RectTransform& /*self*/, const Rect& /*parentRect*/) {}
  virtual void ArrangeChildren(RectTransform& /*self*/, const Rect& /*ownRect*/) {}
};

// What each layout component's OnEnable and OnDisable call.
void RegisterLayoutHook(Component& c);
void UnregisterLayoutHook(Component& c);

}  // namespace engine

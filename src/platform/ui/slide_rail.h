#pragma once
// A holder for panels that slide in by a few local units (a tween to y 0 brings them in, one
// to `offScreenAt` or further parks them). The holder's unit grows with the screen so that a
// parked panel is off every screen, also a tall portrait one, and each panel covers the
// whole screen, so a panel laid out inside it (FlowLayout) finds its place clear of the ads.
// Put it on a point-anchored holder under a root canvas; the panels are its children.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/layout_hook.h"

namespace engine {

class SlideRail : public Component, public LayoutHook {
  ENGINE_COMPONENT(SlideRail)
 public:
  void OnEnable() override { RegisterLayoutHook(*this); }
  void OnDisable() override { UnregisterLayoutHook(*this); }
  float offScreenAt = 10;  // the nearest local y at which a panel rests out of sight
  void FitSelf(RectTransform& self, const Rect& parentRect) override;
  void ArrangeChildren(RectTransform& self, const Rect& ownRect) override;
  uint64_t SettingsKey() const override { return FoldSettings(offScreenAt); }

  float unit() const { return unit_; }

 private:
  float unit_ = 1;
  Vector2 screen_{0, 0};  // the parent's size, canvas units
};

}  // namespace engine

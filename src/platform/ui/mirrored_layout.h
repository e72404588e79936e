#pragma once
// Mirrors its children left for right while `mirrored` is set (a left-handed HUD): anchors,
// pivots and positions across the vertical centre line. Each child is mirrored once, also one
// added later, and put back when the flag clears; what is inside a child keeps its own order,
// so labels still read left to right.
#include <unordered_set>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/layout_hook.h"

namespace engine {

class MirroredLayout : public Component, public LayoutHook {
  ENGINE_COMPONENT(MirroredLayout)
 public:
  void OnEnable() override { RegisterLayoutHook(*this); }
  void OnDisable() override { UnregisterLayoutHook(*this); }
  bool mirrored = false;
  void ArrangeChildren(RectTransform& self, const Rect& ownRect) override;
  uint64_t SettingsKey() const override { return FoldSettings(mirrored); }

 private:
  std::unordered_set<const Transform*> flipped_;
};

}  // namespace engine

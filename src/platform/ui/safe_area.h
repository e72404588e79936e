#pragma once
// Keeps interface elements inside the screen's safe area (inside rounded corners, clear of a
// notch) on every screen shape, so what is anchored to a corner or an edge stays where a
// thumb can reach it.
//
// SafeArea fits its object's rectangle to the safe area, whatever its anchors said: put it
// on a full-screen container whose children are anchored to its corners and edges.
// SafeAnchor moves one element anchored to a corner or edge of its parent by the margin of
// the safe area on that side.
//
// SafeAnchor also steps an element on the top or bottom edge off the ad banners reserved on
// that edge (screen_cover.h).
//
// Both shrink what they place, about its anchors, when the safe area is narrower than
// `fitWidth` (or lower than `fitHeight`) canvas units: a layout made for that width then
// fits a narrower screen as a whole, nothing moving onto anything else. 0 never shrinks.
#include <optional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/layout_hook.h"

namespace engine {

class SafeArea : public Component, public LayoutHook {
  ENGINE_COMPONENT(SafeArea)
 public:
  void OnEnable() override { RegisterLayoutHook(*this); }
  void OnDisable() override { UnregisterLayoutHook(*this); }
  float fitWidth = 0;
  float fitHeight = 0;
  // The width the layout needs on a screen held upright (taller than wide), where its
  // UprightPlacement children move out of the way; 0: fitWidth.
  float uprightFitWidth = 0;
  // The size the player asked for (1: as designed); it holds as far as the screen has room.
  float scale = 1;
  void FitSelf(RectTransform& self, const Rect& parentRect) override;
  uint64_t SettingsKey() const override { return FoldSettings(fitWidth, fitHeight, uprightFitWidth, scale); }
  bool ReadsChildPlacements() const override { return false; }

 private:
  std::optional<float> writtenScale_;  // a scale someone else set (a tween) is left alone
};

class SafeAnchor : public Component, public LayoutHook {
  ENGINE_COMPONENT(SafeAnchor)
 public:
  void OnEnable() override { RegisterLayoutHook(*this); }
  void OnDisable() override { UnregisterLayoutHook(*this); }
  float fitWidth = 0;
  float fitHeight = 0;
  float uprightFitWidth = 0;  // as SafeArea's
  bool avoidCovers = true;  // step off the banners reserved on its edge
  void FitSelf(RectTransform& self, const Rect& parentRect) override;
  uint64_t SettingsKey() const override { return FoldSettings(fitWidth, fitHeight, uprightFitWidth, avoidCovers); }
  bool ReadsChildPlacements() const override { return false; }

 private:
  float StepOffCovers(const RectTransform& self, const Transform& parent, const Rect& safe, const Vector2& at,
                      const Vector2& anchorPoint) const;
  struct Design {
    Vector2 position;
    Vector3 scale;
  };
  std::optional<Design> design_;    // as the builder placed it, read at the first pass
  std::optional<Vector2> writtenAt_;
  std::optional<float> writtenScale_;
};

// Where an element goes when its parent is taller than wide (a phone held upright): its
// anchor and position there; elsewhere the builder's own.
class UprightPlacement : public Component, public LayoutHook {
  ENGINE_COMPONENT(UprightPlacement)
 public:
  void OnEnable() override { RegisterLayoutHook(*this); }
  void OnDisable() override { UnregisterLayoutHook(*this); }
  Vector2 anchor{0.5f, 0.5f};
  Vector2 position{0, 0};
  void FitSelf(RectTransform& self, const Rect& parentRect) override;
  uint64_t SettingsKey() const override { return FoldSettings(anchor, position); }
  bool ReadsChildPlacements() const override { return false; }

 private:
  struct Design {
    Vector2 anchorMin, anchorMax, position;
  };
  std::optional<Design> design_;
};

// How much a layout made for fitWidth x fitHeight shrinks to fit `area` (at most 1).
float ShrinkToFit(const Rect& area, float fitWidth, float fitHeight);

}  // namespace engine

#pragma once
// Lays a panel's elements out in rows inside the part of its rectangle that the platform
// leaves free (clear of reserved ad placements and the screen's unsafe edges), shrinking
// them together when they do not fit. Scene builders and anyone adding an element to such a
// panel give sizes and order only; the pass works out where each goes on every screen.
//
// The elements are the active children with point anchors (anchorMin == anchorMax); children
// stretched over the panel (shades, backgrounds) are left alone. Consecutive interactive
// elements of one size form a run that wraps into rows of up to `columns` (or up to
// `maxColumns` when that fits better); any other element (a title, a caption) takes a row of
// its own. The block of rows is centred in the free part where it fits largest.
#include <unordered_map>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/layout_hook.h"

namespace engine {

class FlowLayout : public Component, public LayoutHook {
  ENGINE_COMPONENT(FlowLayout)
 public:
  void OnEnable() override { RegisterLayoutHook(*this); }
  void OnDisable() override { UnregisterLayoutHook(*this); }
  int columns = 1;      // preferred elements per row
  int maxColumns = 0;   // at most per row when that fits better; 0: the same as columns
  Vector2 spacing{24, 16};
  float padding = 24;   // kept free inside the rectangle, canvas units
  bool avoidCovers = true;

  void ArrangeChildren(RectTransform& self, const Rect& ownRect) override;
  uint64_t SettingsKey() const override { return FoldSettings(columns, maxColumns, spacing, padding, avoidCovers); }

  // How the last pass placed the block: the free part chosen and the scale (tests, dump).
  Rect chosenArea() const { return chosen_; }
  float chosenScale() const { return scale_; }

  // What a pass lays out: the elements in order, and rows of consecutive ones.
  struct Item {
    RectTransform* rt;
    Vector2 size;
    bool interactive;
  };
  struct Row {
    size_t first = 0, count = 0;
    float width = 0, height = 0;
    bool interactive = false;  // something in it to press
  };

 private:
  std::vector<Item> items_;  // scratch, kept between passes
  std::vector<Row> rows_;
  Rect chosen_;
  float scale_ = 1;
  std::unordered_map<const Transform*, float> writtenScale_;  // scales this layout set
};

}  // namespace engine

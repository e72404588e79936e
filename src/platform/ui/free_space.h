#pragma once
// The parts of a rectangle left free by rectangles taken out of it: the largest strips of
// it beside each taken rectangle (left, right, below, above), each clear of every taken one.
// Layouts choose among them where their content fits best.
#include <vector>

#include "platform/render/rect.h"

namespace engine {

bool Overlaps(const Rect& a, const Rect& b);  // shares area (touching edges do not)
Rect Intersection(const Rect& a, const Rect& b);
std::vector<Rect> FreeRects(const Rect& area, const std::vector<Rect>& taken);

class Transform;
// A screen rectangle in a transform's own space (interface transforms neither rotate nor shear).
Rect ScreenToLocalRect(const Transform& t, const Rect& screen);

}  // namespace engine

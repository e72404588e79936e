/*
 * Cuts taken rectangles out of a free area and brings screen rectangles into a transform's space.
 * FreeRects splits whatever each taken rectangle overlaps, feeding the pieces to the next one, so
 * its results may overlap one another.
 */
#include "platform/ui/free_space.h"

#include <algorithm>

#include "platform/core/transform.h"

namespace engine {

// Sharing only an edge is no overlap, and an empty rectangle overlaps nothing.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax() && a.width > 0 &&
         a.height > 0 && b.width > 0 && b.height > 0;
}

Rect Intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return {};
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

namespace {
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
         inner.yMax() <= outer.yMax();
}
}  // namespace

std::vector<Rect> FreeRects(const Rect& area, const std::vector<Rect>& taken) {
  std::vector<Rect> free{area};
  for (const Rect& t : taken) {
    std::vector<Rect> next;
    for (const Rect& f : free) {
      if (!Overlaps(f, t)) {
        next.push_back(f);
        continue;
      }
      // Left, right, below and above t, each spanning f's full height or width: f from 0 to 10 and
      // t from 4 to 6 on both axes give two 4 by 10 and two 10 by 4 pieces.
      const Rect pieces[] = {Rect::MinMaxRect(f.xMin(), f.yMin(), t.xMin(), f.yMax()),
                             Rect::MinMaxRect(t.xMax(), f.yMin(), f.xMax(), f.yMax()),
                             Rect::MinMaxRect(f.xMin(), f.yMin(), f.xMax(), t.yMin()),
                             Rect::MinMaxRect(f.xMin(), t.yMax(), f.xMax(), f.yMax())};
      for (const Rect& p : pieces)
        if (p.width > 0 && p.height > 0) next.push_back(p);
    }
    // Keep only maximal pieces: one inside another adds nothing.
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool contained = false;
      // Of equal pieces the first stays; without j < i they would rule each other out.
      for (size_t j = 0; j < next.size() && !contained; ++j)
        contained = j != i && Inside(next[i], next[j]) && (!(next[i] == next[j]) || j < i);
      if (!contained) free.push_back(next[i]);
    }
  }
  // Empty when nothing is left free, which FlowLayout checks for.
  return free;
}

Rect ScreenToLocalRect(const Transform& t, const Rect& screen) {
  // A negative scale can swap the corners, hence the min and max below.
  Vector3 a = t.InverseTransformPoint({screen.xMin(), screen.yMin(), t.position().z});
  Vector3 b = t.InverseTransformPoint({screen.xMax(), screen.yMax(), t.position().z});
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace engine

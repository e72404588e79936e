#pragma once
// A 2D rectangle: camera viewports (normalised 0..1) and user-interface rectangles (pixels).
// Screen space has its origin at the bottom-left corner, x to the right, y up.
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  // Min edges inclusive, max edges exclusive, as for pixel hit tests.
  constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  std::string ToString() const;
};

// Text forms for component fields: "(x, y)" and "(x, y, width, height)".
std::string Vector2ToText(const Vector2& v);
std::optional<Vector2> ParseVector2(const std::string& s);
std::optional<Rect> ParseRect(const std::string& s);

}  // namespace engine

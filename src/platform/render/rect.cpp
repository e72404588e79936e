/*
 * Turns vectors and rectangles into text and parses such text back. Writing keeps two decimals, so
 * 0.125 does not come back exactly.
 */
#include "platform/render/rect.h"

#include <cstdio>
#include <vector>

#include "platform/core/value.h"

namespace engine {

namespace {
// "(a, b, ...)" or "a b ..." with exactly n numbers.
bool ParseNumbers(const std::string& s, size_t n, std::vector<float>& out) {
  // Brackets are dropped wherever they stand and commas become blanks, so "(1, 2)" and "1 2" both
  // give 1 and 2. One unreadable word fails the whole text.
  std::string t;
  for (char c : s)
    if (c != '(' && c != ')') t += (c == ',') ? ' ' : c;
  out.clear();
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    if (i >= t.size()) break;
    size_t j = i;
    while (j < t.size() && t[j] != ' ') ++j;
    auto v = ParseFloat(t.substr(i, j - i));
    if (!v) return false;
    out.push_back(*v);
    i = j;
  }
  // Too few or too many numbers fail, which lets the callers index n without further checks.
  return out.size() == n;
}
}  // namespace

std::string Rect::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
  return buf;
}

std::string Vector2ToText(const Vector2& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

std::optional<Vector2> ParseVector2(const std::string& s) {
  std::vector<float> n;
  if (!ParseNumbers(s, 2, n)) return std::nullopt;
  return Vector2{n[0], n[1]};
}

std::optional<Rect> ParseRect(const std::string& s) {
  std::vector<float> n;
  if (!ParseNumbers(s, 4, n)) return std::nullopt;
  return Rect{n[0], n[1], n[2], n[3]};
}

}  // namespace engine

/*
 * Gathers boxes from registered sources, finds the one under a point and lists those the layout
 * must avoid; it also derives the safe area from the screen size alone. Sources run in the order
 * their keys were first set, which decides what counts as topmost. Results are not cached: each
 * ask runs the sources again.
 */
#include "platform/ui/screen_cover.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/render/render_settings.h"

namespace engine {

ScreenCover& ScreenCover::Instance() { return World::current().GetService<ScreenCover>(); }

void ScreenCover::SetSource(const std::string& key, Source source) {
  // Replacing in place keeps the key's position, and with it the stacking order of its boxes.
  for (auto& [k, s] : sources_)
    if (k == key) {
      s = std::move(source);
      return;
    }
  sources_.emplace_back(key, std::move(source));
}

std::vector<CoverBox> ScreenCover::Boxes(int width, int height) const {
  std::vector<CoverBox> out;
  for (const auto& [key, source] : sources_)
    if (source) source(width, height, out);
  return out;
}

std::vector<CoverBox> ScreenCover::Boxes() const { return Boxes(ScreenSize::width(), ScreenSize::height()); }

// The result points into the caller's vector, so it is good only while that vector stays alive and
// unchanged.
const CoverBox* ScreenCover::At(const std::vector<CoverBox>& boxes, const Vector2& p) {
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    if (it->onScreen && (it->modal || it->rect.Contains(p))) return &*it;
  return nullptr;
}

std::vector<Rect> ScreenCover::Reserved() const {
  std::vector<Rect> out;
  Reserved(out);
  return out;
}

void ScreenCover::Reserved(std::vector<Rect>& out) const {
  out.clear();
  std::vector<CoverBox> own;
  // A source may call Reserved itself. The inner call then fills its own list instead of clearing
  // the half-filled shared one, and only the outermost call lowers the flag.
  std::vector<CoverBox>& boxes = scratchInUse_ ? own : scratch_;
  const bool outer = !scratchInUse_;
  scratchInUse_ = true;
  boxes.clear();
  const int width = ScreenSize::width(), height = ScreenSize::height();
  for (const auto& [key, source] : sources_)
    if (source) source(width, height, boxes);
  if (outer) scratchInUse_ = false;
  for (const CoverBox& b : boxes)
    if (b.reserved && !b.modal) out.push_back(b.rect);
}

SafeAreaInsets SafeAreaFor(int width, int height) {
  const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
  const float shorter = std::min(w, h), longer = std::max(w, h);
  // Rounded corners: about 2.5% of the shorter side on every edge.
  const float corner = 0.025f * shorter;
  SafeAreaInsets in{corner, corner, corner, corner};
  // At 2400 x 1080 the ratio is 2.22, so left becomes max(27, 84) = 84 and the rest stay 27; at
  // 1920 x 1080 all four are 27.
  if (longer / shorter >= 2.0f) {
    // A notch on the long-side end: 3.5% of the long side.
    const float notch = 0.035f * longer;
    if (w >= h) in.left = std::max(in.left, notch);
    else in.top = std::max(in.top, notch);
  }
  return in;
}

Rect SafeAreaRect(int width, int height) {
  SafeAreaInsets in = SafeAreaFor(width, height);
  return Rect::MinMaxRect(in.left, in.bottom, static_cast<float>(width) - in.right, static_cast<float>(height) - in.top);
}

}  // namespace engine

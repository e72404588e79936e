#pragma once
// What the platform puts over the interface: banner ads, a full-screen ad, the consent form,
// and the screen's own unsafe edges (a notch, rounded corners). Each source reports boxes in
// screen pixels; the layout keeps interactive elements out of the reserved ones, and a touch
// on one that is on screen never reaches the interface beneath, for a finger and a script
// alike. The interface layer knows nothing of ads: the platform services that draw over it
// register a source here.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/service.h"
#include "platform/render/rect.h"

namespace engine {

struct CoverBox {
  std::string name;          // "banner ad", "medium rectangle ad", "full-screen ad", ...
  Rect rect;                 // screen pixels, origin bottom-left
  bool onScreen = true;      // drawn now: it takes the touches on it
  bool reserved = true;      // the layout keeps buttons out of it (also while its ad loads)
  bool modal = false;        // covers everything: no touch reaches the interface at all
};

class ScreenCover : public Service {
 public:
  using Source = std::function<void(int width, int height, std::vector<CoverBox>& out)>;
  static ScreenCover& Instance();

  // One source per key; setting a key again replaces its source.
  void SetSource(const std::string& key, Source source);
  std::vector<CoverBox> Boxes(int width, int height) const;
  // The boxes for the current screen size.
  std::vector<CoverBox> Boxes() const;
  // The on-screen box under a screen point, topmost (last reported) first; null for none.
  // A modal box covers every point.
  static const CoverBox* At(const std::vector<CoverBox>& boxes, const Vector2& point);
  // The reserved rectangles, screen pixels.
  std::vector<Rect> Reserved() const;
  // The same into a list the caller keeps (emptied first): the layout asks at every pass.
  void Reserved(std::vector<Rect>& out) const;

 private:
  std::vector<std::pair<std::string, Source>> sources_;
  mutable std::vector<CoverBox> scratch_;  // Reserved's boxes, room kept between asks
  mutable bool scratchInUse_ = false;      // a source asking again gathers its own
};

// The screen's safe area in pixels: inside the rounded corners and clear of a notch. Phones
// wider than 2:1 carry a notch on one long-side end (left held sideways, top held upright);
// every screen keeps a small margin for rounded corners. A window may set its own.
struct SafeAreaInsets {
  float left = 0, right = 0, bottom = 0, top = 0;
};
SafeAreaInsets SafeAreaFor(int width, int height);
Rect SafeAreaRect(int width, int height);

}  // namespace engine

#pragma once
// What the simulated platform services put over the game in a window: banner ads in their
// screen positions, the consent form while it waits for the player, and the full-screen ad
// with its countdown and close button. Built as boxes in screen pixels so the drawer and the
// input side agree on where everything is; while a full-screen ad or the consent form shows,
// every pointer press belongs to the overlay, never to the game behind it.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/rect.h"
#include "platform/ui/graphic.h"

namespace engine {

struct OverlayBox {
  enum class Action { None, CloseAd, ConsentGiven, ConsentRefused, Banner };
  std::string name;        // "ad", "ad.close", "ad.countdown", "consent.yes", "banner", ...
  Rect rect;               // screen pixels, origin at the bottom-left
  Color color;             // fill; alpha 0 draws no fill
  std::string text;
  int fontSize = 0;
  Color textColor = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Action action = Action::None;
};

class PlatformOverlay {
 public:
  // The boxes to draw now, in draw order (later on top).
  static std::vector<OverlayBox> Build(int screenWidth, int screenHeight);
  // A full-screen ad or the consent form is showing: the game gets no pointer input.
  static bool Modal();
  // A pointer press at a screen point: true when the overlay took it (and did what the box
  // under it does).
  static bool PointerDown(const Vector2& point, int screenWidth, int screenHeight);
  // The back key: closes a full-screen ad (true); the consent form ignores it (true, taken);
  // false when nothing modal shows.
  static bool BackKey();
  // Density-independent pixels to screen pixels for ads (phones are about 360 dp tall held
  // sideways).
  static float DpScale(int screenWidth, int screenHeight);
};

}  // namespace engine

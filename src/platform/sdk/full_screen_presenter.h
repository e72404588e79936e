#pragma once
// The one full-screen ad on screen, from either network: which ad, since when, how long it
// runs, its countdown and its close action. A window draws it as an overlay; a headless run
// lets it end by itself after its length. Times are real time. While an ad is on screen the
// game behind it is held: game time stands still (the countdown, the race's timers, physics)
// and its sounds stand, without touching the time scale, the listener or any panel, so the
// moment the ad ends the game is exactly as it was, whatever the game did in the ad's
// callbacks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/service.h"
#include "platform/sdk/ad_sandbox.h"

namespace engine {

enum class AdOutcome { WatchedToEnd, Skipped, ClosedEarly };
const char* AdOutcomeName(AdOutcome o);

struct FullScreenAdInfo {
  std::string network;  // "primary" or "secondary"
  std::string format;   // "interstitial", "rewarded" or "app open"
  std::string unit;     // ad unit id or placement name
  double startedAt = 0; // real time
  float length = 0;     // seconds
};

class FullScreenAdPresenter : public Service {
 public:
  FullScreenAdPresenter();
  ~FullScreenAdPresenter() override;
  static FullScreenAdPresenter& Instance();

  // Puts an ad on screen; false when another is showing. onEnd runs once, on the main loop,
  // when the ad ends by itself or is closed.
  bool Present(FullScreenAdInfo info, ViewerAction viewer, std::function<void(AdOutcome)> onEnd);
  bool showing() const { return current_.has_value(); }
  const FullScreenAdInfo* current() const { return current_ ? &current_->info : nullptr; }
  // Seconds left before the ad's end (0 when none is showing or it has run its length).
  float Countdown() const;
  // The overlay's close action: the player closes the ad now. Closing before the end counts
  // as closing early.
  void Close();
  int shownCount() const { return shownCount_; }

  void OnInput() override;

 private:
  struct Showing {
    FullScreenAdInfo info;
    ViewerAction viewer;
    std::function<void(AdOutcome)> onEnd;
    int64_t frame;  // never ends in the frame it began
  };
  void End(AdOutcome outcome);
  static void HoldGame(bool hold);
  std::optional<Showing> current_;
  int shownCount_ = 0;
};

}  // namespace engine

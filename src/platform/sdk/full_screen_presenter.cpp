/*
 * Keeps the single slot for an ad on screen and decides when and how that ad ends. Present fills
 * the slot and holds the game; after that either the per-frame hook, acting out the viewer's
 * behaviour, or Close leads to End. End empties the slot, releases the game and reports the
 * outcome, in that order.
 */
#include "platform/sdk/full_screen_presenter.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/sdk/ad_placements.h"

namespace engine {

namespace {
constexpr float kSkipFraction = 0.5f;  // the skip point, as a share of the ad's length
constexpr float kCloseEarlyAfter = 1.0f;
}  // namespace

const char* AdOutcomeName(AdOutcome o) {
  switch (o) {
    case AdOutcome::WatchedToEnd: return "watched to the end";
    case AdOutcome::Skipped: return "skipped";
    case AdOutcome::ClosedEarly: return "closed early";
  }
  return "closed early";
}

FullScreenAdPresenter::FullScreenAdPresenter() {
  RegisterAdCover();
  NoteAdCoverChange();
}

FullScreenAdPresenter::~FullScreenAdPresenter() { NoteAdCoverChange(); }

FullScreenAdPresenter& FullScreenAdPresenter::Instance() { return World::current().GetService<FullScreenAdPresenter>(); }

bool FullScreenAdPresenter::Present(FullScreenAdInfo info, ViewerAction viewer, std::function<void(AdOutcome)> onEnd) {
  if (current_) return false;
  // The start is stamped here, whatever the caller put in. A negative length becomes 0, so such an
  // ad can end in the next frame.
  info.startedAt = Time::realtimeSinceStartup;
  info.length = std::max(0.0f, info.length);
  current_ = Showing{std::move(info), viewer, std::move(onEnd), Time::frameCount};
  NoteAdCoverChange();
  ++shownCount_;
  HoldGame(true);
  return true;
}

float FullScreenAdPresenter::Countdown() const {
  if (!current_) return 0;
  double left = current_->info.startedAt + current_->info.length - Time::realtimeSinceStartup;
  return static_cast<float>(std::max(0.0, left));
}

void FullScreenAdPresenter::Close() {
  if (!current_) return;
  // An ad of 5 s shown at 10 s and closed at 12 s has 3 s left and counts as closed early; closed
  // at 15 s or later it was watched to the end.
  End(Countdown() <= 0 ? AdOutcome::WatchedToEnd : AdOutcome::ClosedEarly);
}

void FullScreenAdPresenter::HoldGame(bool hold) {
  World::current().HoldGameTime(hold);
  AudioSystem::Instance().HoldForPlatform(hold);
}

void FullScreenAdPresenter::End(AdOutcome outcome) {
  // The slot is emptied before onEnd runs, so the callback can present another ad, and a Close
  // made from it finds nothing to end twice.
  Showing s = std::move(*current_);
  current_.reset();
  NoteAdCoverChange();
  // Released before the game hears of the end: what its callback starts runs on game time.
  HoldGame(false);
  if (s.onEnd) s.onEnd(outcome);
}

void FullScreenAdPresenter::OnInput() {
  // An ad is left alone in the frame that presented it, even when its length is 0.
  if (!current_ || current_->frame >= Time::frameCount) return;
  double elapsed = Time::realtimeSinceStartup - current_->info.startedAt + 1e-9;
  float length = current_->info.length;
  switch (current_->viewer) {
    case ViewerAction::WatchToEnd:
      if (elapsed >= length) End(AdOutcome::WatchedToEnd);
      break;
    case ViewerAction::Skip:
      // With a length of 10 s the skip comes at 5 s.
      if (elapsed >= length * kSkipFraction) End(AdOutcome::Skipped);
      break;
    case ViewerAction::CloseEarly:
      // An ad shorter than a second closes at its own length: one of 0.4 s ends at 0.4 s, still as
      // closed early.
      if (elapsed >= std::min(kCloseEarlyAfter, length)) End(AdOutcome::ClosedEarly);
      break;
    // Nothing ends this ad by itself; it stays until Close is called.
    case ViewerAction::Player:
      break;
  }
}

}  // namespace engine

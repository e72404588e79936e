/*
 * Loads and shows the three full-screen ad formats through one shared path. A load settles its
 * result from the sandbox profile at the moment of the call and queues the answer on the primary
 * network, which later builds the ad and hands it over. A show checks the ad's flags and age,
 * gives the ad to the presenter and queues the events that follow. Those queued calls hold a
 * shared pointer to the ad, so it lives until they have run even if the game drops its own.
 */
#include "platform/sdk/full_screen_ads.h"

#include "platform/core/time.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"

namespace engine {

namespace {

constexpr int64_t kPaidMicros = 12000;
constexpr float kClickAfter = 1.0f;

uint64_t NextResponseNumber() {
  static uint64_t n = 0;
  return ++n;
}

bool Fills(const AdSandboxProfile& p, FullScreenFormat f) {
  switch (f) {
    case FullScreenFormat::Interstitial: return p.fillInterstitial;
    case FullScreenFormat::Rewarded: return p.fillRewarded;
    case FullScreenFormat::AppOpen: return p.fillAppOpen;
  }
  // Reached only by a value outside the enumerators, which then counts as no fill and makes the
  // load fail.
  return false;
}

float LengthOf(const AdSandboxProfile& p, FullScreenFormat f) {
  switch (f) {
    case FullScreenFormat::Interstitial: return p.interstitialLength;
    case FullScreenFormat::Rewarded: return p.rewardedLength;
    case FullScreenFormat::AppOpen: return p.appOpenLength;
  }
  return p.interstitialLength;
}

// The profile is read now and not at delivery, so changing it during the delay leaves this load's
// result as it was. Success and failure both go through the queue, so onLoaded never runs inside
// Load itself.
template <typename Ad>
void LoadFormat(FullScreenFormat format, const std::string& adUnitId, AdLoadCallback<Ad> onLoaded) {
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  auto& net = PrimaryAdNetwork::Instance();
  net.CountLoadRequest();
  std::optional<LoadAdError> error;
  // An empty unit id is tested before the fill: when both apply, the error is
  // kAdErrorInvalidRequest and not the profile's code.
  if (adUnitId.empty()) {
    error = LoadAdError{};
    error->code = kAdErrorInvalidRequest;
    error->message = "Invalid request: the ad unit id is empty.";
  } else if (!Fills(p, format)) {
    error = LoadAdError{};
    error->code = p.loadErrorCode;
    error->message = p.loadError;
  }
  net.Schedule(p.loadDelay, [format, adUnitId, error, onLoaded = std::move(onLoaded)] {
    if (!onLoaded) return;
    if (error) {
      onLoaded(nullptr, error);
      return;
    }
    // The number is taken at delivery, so failed loads leave no gap: the first ad handed over is
    // sim-response-1.
    uint64_t n = NextResponseNumber();
    ResponseInfo info{"sim-response-" + std::to_string(n), "PrimaryNetworkAdapter"};
    // The ad's age starts here and not at the request: asked for at 10 s with a delay of 2 s, it
    // counts as loaded at about 12 s. It must be owned by a shared_ptr, because ShowWithReward
    // calls shared_from_this.
    onLoaded(std::make_shared<Ad>(format, adUnitId, info), std::nullopt);
  });
}

}  // namespace

const char* FullScreenFormatName(FullScreenFormat f) {
  switch (f) {
    case FullScreenFormat::Interstitial: return "interstitial";
    case FullScreenFormat::Rewarded: return "rewarded";
    case FullScreenFormat::AppOpen: return "app open";
  }
  return "interstitial";
}

FullScreenAd::FullScreenAd(FullScreenFormat format, std::string adUnitId, ResponseInfo response)
    : format_(format), adUnitId_(std::move(adUnitId)), response_(std::move(response)),
      loadedAt_(Time::realtimeSinceStartup) {}

// The age limit is exclusive: with adExpirySeconds at 60, an ad loaded at 12 s can be shown at
// 71.9 s but no longer at 72 s.
bool FullScreenAd::CanShowAd() const {
  if (destroyed_ || shown_ || expired_) return false;
  return Time::realtimeSinceStartup - loadedAt_ < AdSandbox::Instance().profile().adExpirySeconds;
}

// Only sets the flag: events already queued for the ad are still raised, and an ad on screen stays
// there.
void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::ShowWithReward(std::function<void(const Reward&)> onReward) {
  if (destroyed_) throw AdSdkError(std::string(FullScreenFormatName(format_)) + " ad: Show called on a destroyed ad.");
  auto& net = PrimaryAdNetwork::Instance();
  auto self = shared_from_this();
  // The queued call copies the code and message, since it runs in a later frame when this function
  // has returned.
  auto fail = [&net, self](int code, std::string message) {
    net.Schedule(0, [self, code, message] { self->OnAdFullScreenContentFailed.Raise(AdError{code, message}); });
  };
  if (!CanShowAd()) {
    fail(kAdErrorNotReady, "The ad is not ready to be shown: it was already shown or has expired.");
    return;
  }
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  // Set before the remaining checks, so a show that fails below uses the ad up as well, and
  // another try needs a new load.
  shown_ = true;
  if (p.showFails) {
    fail(kAdErrorShowFailed, "The ad failed to show full screen content.");
    return;
  }
  FullScreenAdInfo info{"primary", FullScreenFormatName(format_), adUnitId_, 0, LengthOf(p, format_)};
  bool rewarded = format_ == FullScreenFormat::Rewarded;
  // A refused Present drops this callback without running it. Otherwise the reward and the closed
  // event share one queued call, which fixes their order: the reward first, and only for a
  // rewarded ad watched to its end.
  bool presented = FullScreenAdPresenter::Instance().Present(
      info, p.viewer, [self, rewarded, onReward = std::move(onReward)](AdOutcome outcome) {
        PrimaryAdNetwork::Instance().Schedule(0, [self, rewarded, outcome, onReward] {
          if (rewarded && outcome == AdOutcome::WatchedToEnd && onReward) onReward(Reward{"coins", 1});
          self->OnAdFullScreenContentClosed.Raise();
        });
      });
  if (!presented) {
    fail(kAdErrorAlreadyShowing, "Another full screen ad is already showing.");
    return;
  }
  // One queued call keeps opened, impression and paid in this order and in the same frame.
  net.Schedule(0, [self] {
    self->OnAdFullScreenContentOpened.Raise();
    self->OnAdImpressionRecorded.Raise();
    self->OnAdPaid.Raise(AdValue{kPaidMicros, "USD"});
  });
  if (p.playerClicks) net.Schedule(kClickAfter, [self] { self->OnAdClicked.Raise(); });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, AdLoadCallback<InterstitialAd> onLoaded) {
  LoadFormat<InterstitialAd>(FullScreenFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, AdLoadCallback<RewardedAd> onLoaded) {
  LoadFormat<RewardedAd>(FullScreenFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) {
  LoadFormat<AppOpenAd>(FullScreenFormat::AppOpen, adUnitId, std::move(onLoaded));
}

}  // namespace engine

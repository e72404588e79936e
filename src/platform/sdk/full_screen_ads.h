#pragma once
// Interstitial, rewarded and app-open ads of the simulated primary network. Each is loaded
// with an ad unit id and a request; the result callback gets the ad or an error. A loaded
// ad can be shown once; its events (opened, closed, failed to show, impression, click,
// paid, and for rewarded ads the reward) are raised on the main loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ad_event.h"
#include "platform/sdk/ad_types.h"

namespace engine {

enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };
const char* FullScreenFormatName(FullScreenFormat f);

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<const AdError&> OnAdFullScreenContentFailed;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<const AdValue&> OnAdPaid;

  // Loaded, not yet shown, not expired, not destroyed.
  bool CanShowAd() const;
  void Destroy();
  bool destroyed() const { return destroyed_; }
  bool shown() const { return shown_; }
  const std::string& adUnitId() const { return adUnitId_; }
  FullScreenFormat format() const { return format_; }
  ResponseInfo GetResponseInfo() const { return response_; }
  // The sandbox's way to age an ad: it can no longer be shown.
  void Expire() { expired_ = true; }

  FullScreenAd(FullScreenFormat format, std::string adUnitId, ResponseInfo response);

 protected:
  // Starts the show; raises AdSdkError on a destroyed ad. A show that cannot start is
  // reported through OnAdFullScreenContentFailed.
  void ShowWithReward(std::function<void(const Reward&)> onReward);

 private:
  FullScreenFormat format_;
  std::string adUnitId_;
  ResponseInfo response_;
  double loadedAt_;
  bool shown_ = false;
  bool expired_ = false;
  bool destroyed_ = false;
};

template <typename Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& error)>;

class InterstitialAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<InterstitialAd> onLoaded);
  void Show() { ShowWithReward(nullptr); }
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<RewardedAd> onLoaded);
  // onReward runs when the player has watched the ad to its end.
  void Show(std::function<void(const Reward&)> onReward) { ShowWithReward(std::move(onReward)); }
  using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<AppOpenAd> onLoaded);
  void Show() { ShowWithReward(nullptr); }
  using FullScreenAd::FullScreenAd;
};

}  // namespace engine

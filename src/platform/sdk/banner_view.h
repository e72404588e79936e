#pragma once
// A banner view of the simulated primary network: made with an ad unit id, a size and a
// screen position, loaded with a request, shown, hidden and destroyed. A freshly made view
// is visible: its ad appears as soon as it has loaded, unless Hide was called.
#include <memory>
#include <string>

#include "platform/sdk/ad_event.h"
#include "platform/sdk/ad_types.h"

namespace engine {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const LoadAdError&> OnBannerAdLoadFailed;
  AdEvent<const AdValue&> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;

  // Each call raises AdSdkError on a destroyed view.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Releases the view; a second call does nothing. May raise AdSdkError (sandbox).
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool loading() const { return loading_; }
  bool visible() const { return visible_; }      // wanted visible
  bool onScreen() const { return !destroyed_ && loaded_ && visible_; }
  bool destroyed() const { return destroyed_; }
  int loadCount() const { return loadCount_; }

  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

 private:
  void CheckAlive(const char* call) const;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool loading_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
  int loadCount_ = 0;
  bool impressionRecorded_ = false;
};

}  // namespace engine

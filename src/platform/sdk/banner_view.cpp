/*
 * Simulates one banner of the ad network: a load counts a request, waits out the sandbox's delay
 * on the network's scheduler, then reports through the view's events. Loaded and visible are
 * separate flags, and the banner is on screen only while both hold and it is not destroyed.
 * Construction, destruction, a successful load and each change of visibility call
 * NoteAdCoverChange.
 */
#include "platform/sdk/banner_view.h"

#include "platform/sdk/ad_placements.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/primary_network.h"

namespace engine {

namespace {
constexpr int64_t kBannerPaidMicros = 1500;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
  NoteAdCoverChange();
}

BannerView::~BannerView() { NoteAdCoverChange(); }

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<BannerView>(std::move(adUnitId), size, position);
  PrimaryAdNetwork::Instance().AddBanner(view);
  return view;
}

void BannerView::CheckAlive(const char* call) const {
  if (destroyed_) throw AdSdkError(std::string("BannerView.") + call + ": the banner view has been destroyed.");
}

void BannerView::LoadAd(const AdRequest&) {
  CheckAlive("LoadAd");
  const AdSandboxProfile& p = AdSandbox::Instance().profile();
  loading_ = true;
  ++loadCount_;
  auto& net = PrimaryAdNetwork::Instance();
  net.CountLoadRequest();
  // The pending load must not keep the view alive. shared_from_this throws std::bad_weak_ptr
  // unless a shared_ptr owns the view, as with Create.
  std::weak_ptr<BannerView> weak = shared_from_this();
  bool fill = p.fillBanner && !adUnitId_.empty();
  LoadAdError error;
  error.code = adUnitId_.empty() ? kAdErrorInvalidRequest : p.loadErrorCode;
  error.message = adUnitId_.empty() ? "Invalid request: the ad unit id is empty." : p.loadError;
  net.Schedule(p.loadDelay, [weak, fill, error] {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    self->loading_ = false;
    if (!fill) {
      self->OnBannerAdLoadFailed.Raise(error);
      return;
    }
    self->loaded_ = true;
    NoteAdCoverChange();
    self->OnBannerAdLoaded.Raise();
    // Tested after the loaded event because a handler may have hidden or destroyed the view. The
    // flag keeps a reload from raising the impression and its payment again.
    if (self->onScreen() && !self->impressionRecorded_) {
      self->impressionRecorded_ = true;
      self->OnAdImpressionRecorded.Raise();
      self->OnAdPaid.Raise(AdValue{kBannerPaidMicros, "USD"});
    }
  });
}

void BannerView::Show() {
  CheckAlive("Show");
  visible_ = true;
  NoteAdCoverChange();
}

void BannerView::Hide() {
  CheckAlive("Hide");
  visible_ = false;
  NoteAdCoverChange();
}

void BannerView::Destroy() {
  if (destroyed_) return;
  // Throws before any state changes, so a failed Destroy leaves the view usable and can be
  // repeated.
  if (AdSandbox::Instance().profile().bannerDestroyFails)
    throw AdSdkError("BannerView.Destroy: the banner view could not be released.");
  destroyed_ = true;
  visible_ = false;
  NoteAdCoverChange();
}

}  // namespace engine

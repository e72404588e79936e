// The ad manager's two banners: the main banner and the medium-rectangle (custom) banner.
#include "platform/core/log.h"
#include "platform/sdk/ad_request_log.h"
#include "services/ads/velko_ads_network.h"

namespace game {

using engine::Debug;

namespace {

// Releases a view the manager is about to replace; a failure is logged, the field cleared.
void Release(std::shared_ptr<engine::BannerView>& view) {
  if (!view) return;
  try {
    view->Destroy();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Banner view could not be destroyed: ") + e.what());
  }
  // Outside the try block, so the caller's field is cleared even when Destroy throws a standard
  // exception; view is a reference to that field.
  view.reset();
}

}  // namespace

void VelkoAdsNetwork::RequestBanner() {
  Release(bannerView);
  // A type other than Banner gets the smart size.
  engine::AdSize size = _bannerType == AdSizes::Banner ? engine::AdSize::Banner : engine::AdSize::SmartBanner;
  bannerView = engine::BannerView::Create(Primary_Banner, size, engine::AdPositionFromNumber(_bannerPosition));
  // The handler goes on before LoadAd, so a load that finishes at once is still noticed.
  bannerView->OnBannerAdLoaded += Guard([this] { BannerAdLoaded(); });
  bannerView->LoadAd(engine::AdRequest{});
}

void VelkoAdsNetwork::BannerAdLoaded() {
  Debug::Log("Banner view loaded an ad.");
  // The wish may have changed while the ad loaded. ShowBanner followed by HideBanner before the
  // load ends leaves the status at Hide, so the new view is hidden here rather than popping up.
  if (statusOfBanner == BannerStatus::Hide) {
    if (bannerView) bannerView->Hide();
    return;
  }
  statusOfBanner = BannerStatus::Show;
  if (bannerView) bannerView->Show();
}

void VelkoAdsNetwork::ShowBanner() {
  engine::AdRequestLog::Record("ShowBanner");
  // Set before the view is looked at: without a view the banner is only requested, and
  // BannerAdLoaded shows it later because the status says Show.
  statusOfBanner = BannerStatus::Show;
  if (bannerView)
    bannerView->Show();
  else
    RequestBanner();
}

void VelkoAdsNetwork::HideBanner() {
  engine::AdRequestLog::Record("HideBanner");
  statusOfBanner = BannerStatus::Hide;
  if (bannerView) bannerView->Hide();
}

void VelkoAdsNetwork::RemoveBanner() {
  engine::AdRequestLog::Record("RemoveBanner");
  // The status is left as it was. Once the view is gone, a later ShowBanner takes the request path
  // and builds a new one.
  if (!bannerView) return;
  try {
    bannerView->Destroy();
    bannerView.reset();
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
  }
}

// _bannerType plays no part here: this banner is a medium rectangle with its own position, unit
// and status.
void VelkoAdsNetwork::RequestCustomBanner() {
  Release(customBannerView);
  customBannerView = engine::BannerView::Create(Primary_Custom_Banner, engine::AdSize::MediumRectangle,
                                                engine::AdPositionFromNumber(_customBannerPosition));
  customBannerView->OnBannerAdLoaded += Guard([this] { CustomBannerAdLoaded(); });
  customBannerView->LoadAd(engine::AdRequest{});
}

void VelkoAdsNetwork::CustomBannerAdLoaded() {
  Debug::Log("Custom banner view loaded an ad.");
  if (statusOfCustomBanner == BannerStatus::Hide) {
    if (customBannerView) customBannerView->Hide();
    return;
  }
  statusOfCustomBanner = BannerStatus::Show;
  if (customBannerView) customBannerView->Show();
}

void VelkoAdsNetwork::ShowCustomBanner() {
  engine::AdRequestLog::Record("ShowCustomBanner");
  statusOfCustomBanner = BannerStatus::Show;
  if (customBannerView)
    customBannerView->Show();
  else
    RequestCustomBanner();
}

void VelkoAdsNetwork::HideCustomBanner() {
  engine::AdRequestLog::Record("HideCustomBanner");
  statusOfCustomBanner = BannerStatus::Hide;
  if (customBannerView) customBannerView->Hide();
}

}  // namespace game

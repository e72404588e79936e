// The two banners follow the game's wishes whatever the load timing.
#include <gtest/gtest.h>

#include "ads_test_world.h"
#include "platform/device/device_service.h"
#include "platform/sdk/ad_request_log.h"

namespace game::testing {
namespace {

// No network started (consent refused), so every banner is the test's own doing.
class AdBanners : public ::testing::Test {
 protected:
  // The three seconds let start-up finish, so the tests begin with no banner view.
  AdBanners() : w("consent-refused") {
    w.Start();
    w.Run(3);
  }
  AdsWorld w;
};

TEST_F(AdBanners, ShowBannerWithNoViewRequestsOneAtOnce) {
  VelkoAdsNetwork& ads = w.ads();
  ASSERT_FALSE(ads.bannerView);
  // The wish to show is kept while the view loads, so the banner appears by itself once loaded,
  // with no second call.
  ads.ShowBanner();
  ASSERT_TRUE(ads.bannerView);
  EXPECT_TRUE(ads.bannerView->loading());
  EXPECT_EQ(ads.bannerView->adUnitId(), ads.Primary_Banner);
  w.Run(1);
  EXPECT_TRUE(ads.bannerView->onScreen());
  EXPECT_EQ(ads.statusOfBanner, BannerStatus::Show);
}

TEST_F(AdBanners, HideWhileLoadingOrBeforeAnyViewKeepsTheLoadedBannerHidden) {
  VelkoAdsNetwork& ads = w.ads();
  ads.ShowBanner();
  // The load is not cancelled. Only the wish changes, and the view obeys it when the load ends.
  ads.HideBanner();  // still loading
  w.Run(1);
  ASSERT_TRUE(ads.bannerView->loaded());
  EXPECT_FALSE(ads.bannerView->onScreen());
  EXPECT_EQ(ads.statusOfBanner, BannerStatus::Hide);

  ads.RemoveBanner();
  EXPECT_FALSE(ads.bannerView);
  ads.HideBanner();  // no view at all
  // A request creates a view but leaves the wish alone, so the Hide given while there was no view
  // still holds for this one.
  ads.RequestBanner();
  w.Run(1);
  EXPECT_TRUE(ads.bannerView->loaded());
  EXPECT_FALSE(ads.bannerView->onScreen());
}

TEST_F(AdBanners, BannerTypeAndPositionChooseTheView) {
  VelkoAdsNetwork& ads = w.ads();
  // Type 0 gives the plain banner and 1 the smart one. Values outside the enum's use here, 7 and
  // -1, also fall to the smart banner instead of failing.
  const std::pair<int, engine::AdSize> sizes[] = {
      {0, engine::AdSize::Banner}, {1, engine::AdSize::SmartBanner}, {7, engine::AdSize::SmartBanner}, {-1, engine::AdSize::SmartBanner}};
  for (auto [type, size] : sizes) {
    ads._bannerType = static_cast<AdSizes>(type);
    ads.RequestBanner();
    EXPECT_EQ(ads.bannerView->size(), size) << type;
  }
  // The position is read when a view is created, so a new request follows the change.
  ads._bannerPosition = 5;
  ads.RequestBanner();
  EXPECT_EQ(ads.bannerView->position(), engine::AdPosition::BottomRight);

  // The custom banner is always a medium rectangle at its own position.
  ads._customBannerPosition = 6;
  ads.ShowCustomBanner();
  ASSERT_TRUE(ads.customBannerView);
  EXPECT_EQ(ads.customBannerView->size(), engine::AdSize::MediumRectangle);
  EXPECT_EQ(ads.customBannerView->position(), engine::AdPosition::Center);
  EXPECT_EQ(ads.customBannerView->adUnitId(), ads.Primary_Custom_Banner);
}

TEST_F(AdBanners, ARequestReleasesThePreviousView) {
  VelkoAdsNetwork& ads = w.ads();
  ads.RequestBanner();
  // Held so the replaced view can still be asked whether it was destroyed.
  auto old = ads.bannerView;
  ads.RequestBanner();
  EXPECT_TRUE(old->destroyed());
  EXPECT_NE(ads.bannerView, old);
  w.Run(1);
  // The first view was released while still loading. Its load must not put a second banner on
  // screen.
  EXPECT_EQ(w.primary().banners().size(), 1u);  // the released view never appears
}

TEST_F(AdBanners, CustomBannerFollowsItsOwnStatus) {
  VelkoAdsNetwork& ads = w.ads();
  ads.ShowCustomBanner();
  ads.HideCustomBanner();
  w.Run(1);
  EXPECT_FALSE(ads.customBannerView->onScreen());
  // The view is already loaded, so showing it takes effect at once and the check needs no further
  // run.
  ads.ShowCustomBanner();
  EXPECT_TRUE(ads.customBannerView->onScreen());
  EXPECT_EQ(ads.statusOfBanner, BannerStatus::Show);  // the main banner's wish is its own
  EXPECT_FALSE(ads.bannerView);
}

TEST_F(AdBanners, RemoveKeepsTheWishSoTheNextShowRequestsAgain) {
  VelkoAdsNetwork& ads = w.ads();
  ads.ShowBanner();
  w.Run(1);
  auto first = ads.bannerView;
  ads.RemoveBanner();
  EXPECT_TRUE(first->destroyed());
  // Removing drops the view but not the wish, unlike hiding, which changes the wish and keeps the
  // view.
  EXPECT_EQ(ads.statusOfBanner, BannerStatus::Show);
  ads.ShowBanner();
  ASSERT_TRUE(ads.bannerView);
  EXPECT_NE(ads.bannerView, first);
  ads.RemoveBanner();
  ads.RemoveBanner();  // nothing left to remove
}

TEST_F(AdBanners, AFailedDestructionIsLoggedAndKeepsTheView) {
  VelkoAdsNetwork& ads = w.ads();
  ads.ShowBanner();
  // Set only after the view exists, so creating it is unaffected and just its release fails.
  engine::AdSandbox::Instance().mutableProfile().bannerDestroyFails = true;
  ads.RemoveBanner();
  EXPECT_TRUE(AdsWorld::Logged("could not be released"));
  // The view was not released, so the pointer to it must stay or the banner could no longer be
  // reached.
  EXPECT_TRUE(ads.bannerView);
  ads.RequestBanner();  // replacing it logs the failure and goes on
  EXPECT_TRUE(ads.bannerView && !ads.bannerView->destroyed());
}

TEST(AdBannerFill, AFailedBannerIsNotRetried) {
  AdsWorld w("no-fill");
  w.Start();
  w.Run(3);
  VelkoAdsNetwork& ads = w.ads();
  ASSERT_TRUE(ads.bannerView);
  EXPECT_FALSE(ads.bannerView->loaded());
  // A view exists, though its load failed, so this call does not request another as it would with
  // no view. The load count of 1 below shows it.
  ads.ShowBanner();
  w.Run(2);
  EXPECT_EQ(ads.bannerView->loadCount(), 1);
  EXPECT_FALSE(ads.bannerView->onScreen());
}

TEST_F(AdBanners, RateUsOpensTheStorePageAndRequestsAreRecorded) {
  VelkoAdsNetwork& ads = w.ads();
  ads.PackageName = "com.example.game";
  ads.RateUs();
  const auto& opened = engine::DeviceService::Instance().openedAddresses();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().requested, "market://details?id=com.example.game");

  auto& log = engine::AdRequestLog::Instance();
  // The log is shared by the whole process, so entries from earlier calls are cleared before the
  // order is compared.
  log.Clear();
  ads.HideBanner();
  ads.ShowCustomBanner();
  ads.ShowInterstitial();
  // No network was started, so no ad can come of these calls. The log records what was asked for,
  // whether or not anything is shown.
  ads.ShowRewardedAd([] {}, [] {});
  ads.HideBanner();
  // Order and repeats both matter: HideBanner stands first and last, and is not merged into one
  // entry.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"HideBanner", "ShowCustomBanner", "ShowInterstitial",
                                                     "ShowRewardedAd", "HideBanner"}));
  EXPECT_EQ(log.Count("HideBanner"), 2u);
  // Calls by name reach the same operations (button bindings, scripts).
  EXPECT_TRUE(ads.CallOperation("ShowBanner"));
  // The log was not cleared again, and ShowBanner was not called directly since, so this one entry
  // comes from the call by name.
  EXPECT_EQ(log.Count("ShowBanner"), 1u);
}

}  // namespace
}  // namespace game::testing

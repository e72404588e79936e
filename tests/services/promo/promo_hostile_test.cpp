// Servers that misbehave on purpose: nothing they do may stall the frame loop, grow memory
// without bound or make an icon out of something that is not one.
#include <atomic>
#include <thread>

#include "promo_world.h"

#include "platform/net/test_images.h"
#include "services/promo/promo_feed_address.h"

using namespace game;
using namespace game::testing;

namespace {

class PromoHostileTest : public PromoWorld {
 protected:
  PromoHostileTest() {
    // A drip slower than the low-speed limit ends after a second instead of fifteen.
    web().settings().lowSpeedSeconds = 1;
    const std::string png = testing_support::AsText(testing_support::EncodePng(8, 8, testing_support::PngLayout::Rgba8));
    const std::string huge = testing_support::AsText(testing_support::EncodePng(1500, 1100, testing_support::PngLayout::Rgb8));
    auto fixed = [](int status, std::string type, std::string body) {
      return [=](const std::string&) { return engine::LoopbackReply{status, type, body, {}, {}}; };
    };
    server.Route("/good.png", fixed(200, "image/png", png));
    server.Route("/huge.png", fixed(200, "image/png", huge));
    server.Route("/text.png", fixed(200, "image/png", "this is not a picture"));
    server.Route("/loop", [this](const std::string&) {
      return engine::LoopbackReply{302, "text/plain", "", {{"Location", server.Url("/loop")}}, {}};
    });
    Stream("/drip", 50, 1);          // a byte every 50 ms: under the low-speed limit
    Stream("/trickle", 20, 512);     // fast enough, but it never ends: the total timeout
    Stream("/endless", 0, 64 * 1024);  // as fast as it goes: the byte cap
    server.Route("/reset", [](const std::string&) {
      engine::LoopbackReply r{200, "application/json", "", {}, {}};
      auto sent = std::make_shared<bool>(false);
      r.stream = [sent](std::string& piece, bool&) {
        if (*sent) return false;  // drop the connection mid-answer
        piece = R"([{"id":1,"bundle_id":"com.a","active":true,)";
        *sent = true;
        return true;
      };
      return r;
    });
  }
  ~PromoHostileTest() override {
    stop = true;
    server.Stop();  // before `stop` goes: the streams read it from the server's threads
  }

  // An answer whose body never ends: `bytes` of "[" every `milliseconds`.
  void Stream(const std::string& path, int milliseconds, size_t bytes) {
    server.Route(path, [this, milliseconds, bytes](const std::string&) {
      engine::LoopbackReply r{200, "application/json", "", {}, {}};
      r.stream = [this, milliseconds, bytes](std::string& piece, bool&) {
        if (milliseconds) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        piece.assign(bytes, '[');
        return !stop;
      };
      return r;
    });
  }

  std::atomic<bool> stop{false};
};

size_t ErrorsContaining(const std::string& fragment) {
  size_t n = 0;
  for (const auto& e : engine::LogSink::Instance().entries())
    n += e.level == engine::LogLevel::Error && e.text.find(fragment) != std::string::npos;
  return n;
}

}  // namespace

TEST_F(PromoHostileTest, AHostileFeedServerIsAskedAgainOnlyAfterAWait) {
  struct Case {
    std::string path;
    std::string why;  // in the error line
    double timeoutSeconds;
  };
  const std::vector<Case> cases = {
      {"/drip", "too slow", 30},      {"/trickle", "timed out", 0.5},        {"/endless", "256 KiB limit", 30},
      {"/loop", "more than 3 redirects", 30}, {"/reset", "transfer closed", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogSink::Instance().Clear();
    web().settings().timeoutSeconds = c.timeoutSeconds;
    feedUrl = server.Url(c.path);
    LoadMenu();
    const int64_t framesBefore = engine::Time::frameCount;
    double failedAt = -1;
    int64_t framesToFail = 0;
    size_t requestsOfFirstTry = 0;  // a redirect loop asks four times in one try
    ASSERT_TRUE(RunUntil(
        [&] {
          if (failedAt < 0 && LoggedError("Promotion feed not fetched")) {
            failedAt = engine::Time::time;
            framesToFail = engine::Time::frameCount - framesBefore;
            requestsOfFirstTry = Requests(c.path);
          }
          return failedAt >= 0 && Requests(c.path) > requestsOfFirstTry;
        },
        600));
    EXPECT_TRUE(LoggedError(c.why));
    EXPECT_EQ(requestsOfFirstTry, c.path == "/loop" ? 4u : 1u);  // the first redirect and three more
    EXPECT_GE(engine::Time::time - failedAt, 1.0 - 1e-6);  // asked again only after its wait ...
    EXPECT_EQ(ads().waitTime, 2);                          // ... and the next wait is longer
    if (c.path == "/drip" || c.path == "/trickle") {
      EXPECT_GT(framesToFail, 10);  // frames ran while it dripped
    }
    EXPECT_FALSE(ads().adsFetched);
    EXPECT_TRUE(ads().fetchedAds.empty());
    engine::GameObject::DestroyImmediate(&ads().gameObject());
    ASSERT_TRUE(RunUntil([&] { return web().running() == 0; }));  // the fetcher's end aborts its request
  }
}

TEST_F(PromoHostileTest, OnlyRealIconsOfBoundedSizeBecomeReady) {
  const std::vector<std::string> links = {
      server.Url("/good.png"), server.Url("/drip"), server.Url("/endless"), server.Url("/text.png"),
      server.Url("/huge.png"), "file:///etc/passwd", server.Url("/loop"),   server.Url("/reset"),
      "ftp://127.0.0.1/x.png", "icons/sled_dash.png", "javascript:alert(1)"};
  // The one good icon promotes an app whose id tries to change the store address.
  const std::string hostileId = "x&id=com.other/../../evil?#@host";
  std::vector<std::string> entries = {Entry(0, hostileId, true, links[0])};
  for (size_t i = 1; i < links.size(); ++i) entries.push_back(Entry(static_cast<int>(i), "com.app" + std::to_string(i), true, links[i]));
  ServeFeed(Feed(entries));
  feedUrl = server.Url("/feed");
  LoadMenu();
  ASSERT_TRUE(RunUntilFetched());
  const int64_t framesBefore = engine::Time::frameCount;
  ASSERT_TRUE(RunUntil([&] { return ErrorsContaining("Promotion icon ") == links.size() - 1; }, 600));
  EXPECT_GT(engine::Time::frameCount - framesBefore, 10);  // the drip took a second of frames

  ASSERT_EQ(ads().fetchedAds.size(), links.size());
  RunFor(0.1);
  EXPECT_TRUE(ads().fetchedAds[0].ready);
  for (size_t i = 1; i < links.size(); ++i) {
    const IconAd& ad = ads().fetchedAds[i];
    EXPECT_FALSE(ad.ready) << links[i];
    EXPECT_EQ(ad.myTexture, nullptr) << links[i];
    EXPECT_EQ(ErrorsContaining("Promotion icon " + std::to_string(i) + " "), 1u) << links[i];
  }
  EXPECT_TRUE(Logged("www.isNetworkError || www.isHttpError"));
  EXPECT_TRUE(LoggedError("over the 1024 limit"));
  EXPECT_TRUE(LoggedError("not a PNG or JPEG image"));
  EXPECT_TRUE(LoggedError("only http and https"));
  EXPECT_EQ(web().running(), 0u);
  for (const auto& path : server.requests()) EXPECT_NE(path, "/icons/sled_dash.png");

  // A broken icon's placement keeps polling and never shows or opens anything; the good one
  // opens its app's page and nothing else.
  host->AdsPanel->SetActive(true);
  RunFor(3);
  EXPECT_TRUE(icon(0).showingAd);
  EXPECT_FALSE(icon(1).showingAd);
  icon(1).onclick();
  EXPECT_TRUE(device().openedAddresses().empty());
  icon(0).onclick();
  ASSERT_EQ(device().openedAddresses().size(), 1u);
  const std::string& opened = device().openedAddresses()[0].requested;
  EXPECT_EQ(opened, device().settings().storeWebPageBase + PercentEncode(hostileId));
  EXPECT_EQ(opened.find_first_of("&/?#@", device().settings().storeWebPageBase.size()), std::string::npos) << opened;
}

TEST_F(PromoHostileTest, ALongFeedFetchesABoundedNumberOfIcons) {
  std::vector<std::string> entries;
  for (int i = 0; i < 40; ++i) entries.push_back(Entry(i, "com.app" + std::to_string(i), true, server.Url("/good.png")));
  ServeFeed(Feed(entries));
  feedUrl = server.Url("/feed");
  LoadMenu();
  ASSERT_TRUE(RunUntilFetched());
  // A burst of connections can overflow the test server's short listen queue; the
  // connections it drops are tried again by the client a second later.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (size_t i = 0; i < ServerIconAD::kMaxIconDownloads; ++i)
          if (!ads().fetchedAds[i].ready) return false;
        return true;
      },
      120));
  RunFor(2);
  EXPECT_EQ(web().running(), 0u);
  EXPECT_EQ(ads().fetchedAds.size(), 40u);
  EXPECT_EQ(Requests("/good.png"), ServerIconAD::kMaxIconDownloads);
  EXPECT_FALSE(ads().fetchedAds[ServerIconAD::kMaxIconDownloads].ready);
}

TEST_F(PromoHostileTest, TheBundledFeedIsServedOverLoopbackByDefault) {
  feedUrl = "";  // the configured feed: no option and no setting give the bundled one
  LoadMenu();
  ASSERT_TRUE(RunUntilFetched());
  EXPECT_EQ(ads().fetchURL.rfind("http://127.0.0.1:", 0), 0u) << ads().fetchURL;
  ASSERT_EQ(ads().fetchedAds.size(), 6u);  // eight listed, one withdrawn, one this game's own
  ASSERT_TRUE(RunUntil([&] {
    for (const IconAd& ad : ads().fetchedAds)
      if (!ad.ready) return false;
    return true;
  }));
  for (const IconAd& ad : ads().fetchedAds) EXPECT_NE(ad.bundle_id, engine::Application::identifier());
  EXPECT_EQ(ads().fetchedAds[0].myTexture->width(), 192);
}

TEST_F(PromoHostileTest, TheOptionWinsOverTheSettingAndABadSettingFallsBackToTheBundledFeed) {
  ServeFeed("[]");
  struct Case {
    std::string name;
    std::string option;
    std::string setting;
    std::string expected;  // empty: the bundled feed
    bool complains;
  };
  const std::vector<Case> cases = {
      {"setting", "", server.Url("/feed"), server.Url("/feed"), false},
      {"option over setting", server.Url("/feed?from=option"), server.Url("/feed"), server.Url("/feed?from=option"), false},
      {"a file is no feed", "", "file:///etc/passwd", "", true},
      {"nor is text", "", "not an address", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogSink::Instance().Clear();
    SetPromoFeedOverride(c.option);
    engine::PlayerPrefs::SetString(kPromoFeedKey, c.setting);
    const std::string address = PromoFeedAddress();
    if (c.expected.empty()) {
      EXPECT_EQ(address, BundledPromoServer::Instance().FeedUrl());
    } else {
      EXPECT_EQ(address, c.expected);
    }
    EXPECT_EQ(LoggedError("setting is not a feed address"), c.complains);
  }
  SetPromoFeedOverride("");
}

/*
 * Drives the promotion fetcher through the life of a menu: loading, fetching, filtering, showing,
 * tapping, leaving and coming back. The routes are set before the menu loads; frames then run, and
 * the outcome is read from the fetcher's fields, the placements' active flags, the server's
 * request list and the log. One fetcher instance outlives its scene, so tests that need a new one
 * for each case destroy the old one in between. Waits are measured in game time.
 */
#include "promo_world.h"

#include "platform/input/input_system.h"
#include "platform/net/test_images.h"
#include "platform/physics/box_collider.h"

using namespace game;
using namespace game::testing;
using testing_support::AsText;
using testing_support::EncodePng;
using testing_support::PngLayout;

namespace {

class ServerIconADTest : public PromoWorld {
 protected:
  ServerIconADTest() {
    feedUrl = server.Url("/feed");
    // The sides differ so that a swapped width and height would show in the checks.
    png = AsText(EncodePng(8, 4, PngLayout::Rgba8));
    server.RoutePrefix("/icons/", [this](const std::string&) { return engine::LoopbackReply{200, "image/png", png, {}, {}}; });
  }
  std::string IconUrl(const std::string& name) { return server.Url("/icons/" + name + ".png"); }
  std::vector<bool> Shown() {
    std::vector<bool> out;
    // Reads each placement's own flag, which works while the panel above it is hidden.
    for (auto* p : placements) out.push_back(p->activeSelf());
    return out;
  }
  std::string png;
};

}  // namespace

TEST_F(ServerIconADTest, OneActiveEntryShowsOneIconThatOpensItsStorePage) {
  ServeFeed(Feed({Entry(1, "com.velko.harbortug", true, IconUrl("tug"))}));
  LoadMenu();
  ads().MoreGamesClicked();  // still loading: only hides the panel
  EXPECT_FALSE(host->AdsPanel->activeSelf());
  EXPECT_TRUE(host->moreGamesButton->activeSelf());

  ASSERT_TRUE(RunUntilFetched());
  ASSERT_EQ(ads().fetchedAds.size(), 1u);
  EXPECT_EQ(ads().fetchedAds[0].id, 1);
  // One entry for three placements: those without an entry are switched off.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));

  ads().MoreGamesClicked();
  EXPECT_TRUE(host->AdsPanel->activeSelf());
  EXPECT_FALSE(host->moreGamesButton->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return icon(0).showingAd; }));
  EXPECT_EQ(Requests("/icons/tug.png"), 1u);
  const IconAd& ad = ads().fetchedAds[0];
  ASSERT_TRUE(ad.ready);
  EXPECT_EQ(ad.myTexture->width(), 8);
  EXPECT_EQ(ad.spriteRunTime->pixelsPerUnit(), 100.0f);
  auto* image = placements[0]->GetComponent<engine::Image>();
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(image->sprite, ad.spriteRunTime);
  // The theme's button tint (set in the fixture's menu) does not colour the icon.
  EXPECT_FLOAT_EQ(image->color.r * image->color.g * image->color.b * image->color.a, 1.0f);

  placements[0]->GetComponent<engine::Button>()->onClick.Invoke();
  icon(0).ShowAdIcon();  // shown again: still one page per tap
  placements[0]->GetComponent<engine::Button>()->onClick.Invoke();
  // Two taps, two pages. Had the second ShowAdIcon added another click handler, the second tap
  // would have opened two and the count would be 3.
  ASSERT_EQ(device().openedAddresses().size(), 2u);
  EXPECT_EQ(device().openedAddresses()[0].requested, device().settings().storeWebPageBase + "com.velko.harbortug");

  ads().CancelMoreGames();
  EXPECT_FALSE(host->AdsPanel->activeSelf());
  EXPECT_TRUE(host->moreGamesButton->activeSelf());

  // The fetcher's own sprite: shown with a collider of the sprite's size; a missing entry changes nothing.
  ads().ShowAdIcon(5);
  // Only entry 0 exists, so index 5 must not even add the collider.
  EXPECT_EQ(ads().gameObject().GetComponent<engine::BoxCollider>(), nullptr);
  ads().ShowAdIcon(0);
  ads().ShowAdIcon(0);
  auto* collider = ads().gameObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  // 8 by 4 pixels at 100 pixels per unit give 0.08 by 0.04.
  EXPECT_FLOAT_EQ(collider->size.get().x, 0.08f);
  EXPECT_FLOAT_EQ(collider->size.get().y, 0.04f);
  EXPECT_EQ(ads().gameObject().GetComponent<engine::Image>()->sprite, ad.spriteRunTime);
}

TEST_F(ServerIconADTest, DropsInactiveAndOwnEntriesAndHidesAnEmptyPanel) {
  struct Case {
    std::string name;
    std::string feed;
    std::vector<std::string> kept;
    std::vector<bool> shown;
  };
  // Asked for at run time, because the filter drops whichever id the running game has.
  const std::string own = engine::Application::identifier();
  const std::vector<Case> cases = {
      {"mixed",
       Feed({Entry(1, "com.off", false, IconUrl("off")), Entry(2, own, true, IconUrl("own")), Entry(3, "com.a", true, IconUrl("a")),
             Entry(4, "com.b", true, IconUrl("b"))}),
       {"com.a", "com.b"},
       {true, true, false}},
      {"only inactive", Feed({Entry(1, "com.off", false, IconUrl("off"))}), {}, {false, false, false}},
      {"empty array", "[]", {}, {false, false, false}},
      {"more than placements",
       Feed({Entry(1, "com.a", true, IconUrl("a")), Entry(2, "com.b", true, IconUrl("b")), Entry(3, "com.c", true, IconUrl("c")),
             Entry(4, "com.d", true, IconUrl("d"))}),
       {"com.a", "com.b", "com.c", "com.d"},
       {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeFeed(c.feed);
    LoadMenu();
    // The fixture's menu starts with the panel hidden. It is opened here so that the check below
    // can tell a panel the fetcher closed from one that was never open.
    host->AdsPanel->SetActive(true);
    ASSERT_TRUE(RunUntilFetched());
    std::vector<std::string> kept;
    for (const IconAd& a : ads().fetchedAds) kept.push_back(a.bundle_id);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(host->AdsPanel->activeSelf(), !c.kept.empty());
    // Later entries moved up: placement 0 shows the first kept entry.
    if (!c.kept.empty()) {
      ASSERT_TRUE(RunUntil([&] { return icon(0).showingAd; }));
      // Filtering comes before the downloads, so a dropped entry costs no request. The wait above
      // makes sure that downloading had begun.
      EXPECT_EQ(Requests("/icons/off.png") + Requests("/icons/own.png"), 0u);
    }
    // Otherwise the old instance would stay, the next menu's copy would remove itself, and the
    // next case would see this case's feed.
    engine::GameObject::DestroyImmediate(&ads().gameObject());  // a fresh fetcher for the next case
  }
}

TEST_F(ServerIconADTest, OfflineWaitsGrowToTenSeconds) {
  ServeFeed("[]");
  device().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  LoadMenu();
  const double start = engine::Time::time;
  std::vector<double> grownAt;
  int32_t last = ads().waitTime;
  RunUntil([&] {
    if (ads().waitTime != last) {
      last = ads().waitTime;
      grownAt.push_back(engine::Time::time - start);
    }
    // The last growth is at 45 s. Running past 70 covers the waits ending at 55 and 65, where an
    // eleventh second would show.
    return engine::Time::time - start > 70;
  }, 80);
  // Waits of 1, 2, ... 9 s take it to 10, where it stays.
  const std::vector<double> expected = {1, 3, 6, 10, 15, 21, 28, 36, 45};
  ASSERT_EQ(grownAt.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(grownAt[i], expected[i], 0.1) << i;
  EXPECT_EQ(ads().waitTime, 10);
  // Reachability is looked at before asking, so being offline sends nothing.
  EXPECT_TRUE(server.requests().empty());

  device().SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // A wait of up to 10 s may have just begun; the eleventh second leaves room for the answer.
  EXPECT_TRUE(RunUntilFetched(11));
  EXPECT_EQ(Requests("/feed"), 1u);
}

TEST_F(ServerIconADTest, FailedAnswersAreRetriedWithGrowingWaits) {
  // Starting and stopping a server gives a well-formed address whose port has just been closed.
  engine::LoopbackServer closed;  // an address nobody answers on
  std::string error;
  ASSERT_TRUE(closed.Start(error));
  const std::string refused = closed.Url("/feed");
  closed.Stop();
  struct Case {
    std::string name;
    int status;
  };
  // Status 0 marks the refused case, which uses the closed address instead of a route.
  for (const Case& c : std::vector<Case>{{"404", 404}, {"500", 500}, {"204 is not 200", 204}, {"refused", 0}}) {
    SCOPED_TRACE(c.name);
    engine::LogSink::Instance().Clear();
    const std::string path = "/fail" + std::to_string(c.status);
    server.Route(path, [&c](const std::string&) { return engine::LoopbackReply{c.status, "text/plain", "no", {}, {}}; });
    feedUrl = c.status ? server.Url(path) : refused;
    LoadMenu();
    const size_t before = server.requests().size();
    RunFor(8);  // asked at 0, 1, 3 and 6 s, then not before 10
    if (c.status) {
      EXPECT_EQ(Requests(path), 4u);
    }
    // The wait grows after it has passed: 1, 2 and 3 s are over, and the fourth, of 4 s, is still
    // running at 8 s.
    EXPECT_EQ(ads().waitTime, 4);
    EXPECT_FALSE(ads().adsFetched);
    // The same line is logged for an HTTP status as for a refused connection.
    EXPECT_TRUE(Logged("webRequest.isNetworkError"));
    EXPECT_TRUE(LoggedError("Promotion feed not fetched from " + feedUrl));
    if (!c.status) {
      EXPECT_EQ(server.requests().size(), before);
    }
    engine::GameObject::DestroyImmediate(&ads().gameObject());
  }
}

TEST_F(ServerIconADTest, AMalformedPieceEndsTheFeedForGood) {
  // Raw control bytes in the feed, too: they reach the log written out, never as a line break
  // or a terminal escape.
  ServeFeed(R"([{"id":1,"bundle_id":"com.off","active":false,"image_link":"x"},{"id":oops)"
            "\n[error] forged\x1b[2J"
            R"(},{"id":3,"active":true}])");
  LoadMenu();
  // Both conditions are needed: the server lists the request before the client has read the
  // answer.
  ASSERT_TRUE(RunUntil([&] { return Requests("/feed") == 1 && !ads().fetchedAds.empty(); }));
  // Longer than the longest wait of 10 s, so a retry would have shown up by now.
  RunFor(15);
  EXPECT_EQ(Requests("/feed"), 1u);
  // The kept entry is inactive and would have been dropped, which shows that the filter did not
  // run.
  ASSERT_EQ(ads().fetchedAds.size(), 1u);  // what was read stays, unfiltered
  EXPECT_FALSE(ads().adsFetched);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  // Entries are counted from 0, so this names the second one.
  EXPECT_TRUE(LoggedError("Promotion feed not usable: feed entry 1 is not a JSON object"));
  // The doubled backslashes match the written-out text "\x0a" and "\x1b", not the control bytes
  // themselves.
  EXPECT_TRUE(Logged("oops\\x0a[error] forged\\x1b[2J"));
  for (const auto& e : engine::LogSink::Instance().entries())
    EXPECT_EQ(e.text.find_first_of("\n\x1b"), std::string::npos) << e.text;
}

TEST_F(ServerIconADTest, TheFeedOutlivesTheMenuAndComesBackWithIt) {
  ServeFeed(Feed({Entry(1, "com.a", true, IconUrl("a")), Entry(2, "com.b", true, IconUrl("b"))}));
  LoadMenu();
  // Kept to tell the surviving fetcher from a new copy after the reload.
  ServerIconAD* first = &ads();
  ASSERT_TRUE(RunUntilFetched());
  // Both icons are wanted before the menu goes, so that the request counts at the end speak only
  // of the reload.
  ASSERT_TRUE(RunUntil([&] { return ads().fetchedAds[1].ready; }));

  world.LoadScene(0);
  world.Frame();
  EXPECT_EQ(ServerIconAD::serverAdInstance, first);
  EXPECT_EQ(ads().AdsPanel, nullptr);  // the menu's objects went with it
  EXPECT_FALSE(ads().hasPanelScene());

  LoadMenu();
  world.Frame();
  EXPECT_EQ(menuBuilds, 2);
  EXPECT_EQ(ServerIconAD::serverAdInstance, first);  // the new copy removed itself
  // The survivor must point at the new menu's panel, as the one it knew was destroyed with the old
  // scene.
  EXPECT_EQ(ads().AdsPanel, host->AdsPanel);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  host->AdsPanel->SetActive(true);
  // A short limit is enough: the icon is already downloaded and the placement only has to notice
  // it.
  ASSERT_TRUE(RunUntil([&] { return icon(1).showingAd; }, 3));
  // Counts of one after two menus: the feed and the icons are kept and not fetched again.
  EXPECT_EQ(Requests("/feed"), 1u);
  EXPECT_EQ(Requests("/icons/b.png"), 1u);
}

TEST_F(ServerIconADTest, BackSwitchesMenusOnceASecondAndOnlyWhereThePanelIs) {
  // Two menus with the panel at build indexes 0 and 1, and a race without it at 2.
  world.SetBuildList({{"MenuA", [this](engine::Scene&) { BuildMenu(); }},
                      {"MenuB", [this](engine::Scene&) { BuildMenu(); }},
                      {"Race", [](engine::Scene&) { engine::GameObject::Create("Race"); }}});
  ServeFeed("[]");
  world.LoadScene(0);
  world.Frame();
  RunFor(1.2);  // more than a second since start
  auto& input = engine::InputSystem::Instance();
  // Down and up get separate frames, so each call counts as a new press. A scene asked for in one
  // frame is built in the next, and the last frame lets a switch finish before the index is read.
  auto press = [&] {
    input.InjectKeyDown(engine::KeyCode::Escape);
    world.Frame();
    input.InjectKeyUp(engine::KeyCode::Escape);
    world.Frame();
    world.Frame();
  };
  press();  // MenuB has not shown the panel yet: nothing says the switch lands in a menu
  EXPECT_EQ(world.activeScene().buildIndex(), 0);
  // Visiting the second menu is what teaches the fetcher that its scene has the panel too.
  world.LoadScene(1);
  world.Frame();
  RunFor(1.2);
  press();
  EXPECT_EQ(world.activeScene().buildIndex(), 0);
  RunFor(0.5);
  press();  // within a second of the first: ignored
  EXPECT_EQ(world.activeScene().buildIndex(), 0);
  // More than a second after the accepted press but only about 0.6 s after the ignored one, so an
  // ignored press must not restart the second.
  RunFor(0.6);
  press();
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  // Two loads by the test and two switches by the back key; the ignored presses built nothing.
  EXPECT_EQ(menuBuilds, 4);

  world.LoadScene(2);
  world.Frame();
  RunFor(1.5);
  press();  // the race keeps the back key to itself
  EXPECT_EQ(world.activeScene().buildIndex(), 2);
  // The fetcher is alive in the race, so the key was left alone by choice and not because nobody
  // listened.
  EXPECT_NE(ServerIconAD::serverAdInstance, nullptr);
}

TEST_F(ServerIconADTest, BackInTheMenuNeverStrandsThePlayerInTheStartUpScene) {
  // The game's own order: the start-up scene at 0, the only menu with the panel at 1.
  ServeFeed("[]");
  LoadMenu();
  RunFor(1.5);
  auto& input = engine::InputSystem::Instance();
  input.InjectKeyDown(engine::KeyCode::Escape);
  world.Frame();
  input.InjectKeyUp(engine::KeyCode::Escape);
  // Leaves time for a wrong switch to happen before the scene is checked.
  RunFor(0.5);
  EXPECT_EQ(world.activeScene().buildIndex(), 1);
  // Still the first build: the menu was neither left and re-entered nor loaded again over itself.
  EXPECT_EQ(menuBuilds, 1);
}

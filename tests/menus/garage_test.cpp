// The garage: first-run keys, browsing, buying, selecting and leaving, on the real scene.
#include <gtest/gtest.h>

#include <iostream>

#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "platform/core/static_fields.h"
#include "platform/device/device_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "race/flow_world.h"
#include "scenes/garage_scene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Plays through the garage on its real scene, with PlayerPrefs as the record of coins, owned bikes
// and the chosen bike. A test usually stores its starting keys, calls Open, acts, and runs a frame
// where the result is due at the next update. Actions go either through the event system, which
// can refuse a click, or straight to a garagescript method, which skips that gate. Three static
// flags tell the menu how the garage was left, and the fixture clears them around a test.
class Garage : public testing::FlowWorld {
 protected:
  Garage() {
    // Statics outlive a scene and a test, so flags left by an earlier test would otherwise show up
    // here. The destructor clears them again for whatever runs next.
    garagescript::GoBack = garagescript::GoForward = garagescript::ComeBack = false;
    auto empty = [](engine::Scene&) { GameObject::Create("SceneRoot"); };
    world.SetBuildList({{"Startup", empty}, {"0_MainMenu", empty}, {"Garage", BuildGarageScene}});
  }
  ~Garage() override { garagescript::GoBack = garagescript::GoForward = garagescript::ComeBack = false; }

  // Call this after storing the keys a test starts from, since first-run keys are filled in on
  // opening. It also fetches the controller again, because a reload builds a new one and the old
  // pointer no longer serves.
  void Open() {
    world.LoadScene("Garage");
    world.Frame();
    g = world.Find("GarageController")->GetComponent<garagescript>();
  }
  // The path must exist. ASSERT cannot be used in a function that returns a value, so an
  // expectation names the path when the lookup fails.
  GameObject& Obj(const char* path) const {
    GameObject* o = world.FindPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // A hidden parent counts as hidden too, whatever the object's own flag says.
  bool Shown(const char* path) const { return Obj(path).activeInHierarchy(); }
  bool Clickable(const char* path) const {
    return Obj(path).GetComponent<engine::Selectable>()->IsInteractable();
  }
  // Goes through the event system, so a covered or locked button gives false and the reason is
  // printed. Tests use that result to show that a button is out of reach.
  bool Click(const char* path) {
    engine::UIActionResult r = engine::EventSystem::Instance().Click(Obj(path));
    if (!r) std::cout << "not clicked " << path << ": " << r.reason << "\n";
    return r.ok;
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  // Browses to a bike through the arrow, waiting out each debounce.
  void ShowBike(int bike) {
    // Steps forward only, and does nothing if the bike is already shown or passed. The target must
    // be 4 or less: the arrow stays on the last bike, so a larger number would keep this loop
    // running.
    while (g->ShownBike() < bike) {
      g->rightarrow();
      world.RunFor(garagescript::kArrowDebounceSeconds + 0.05);
    }
  }
  // A running total, so tests compare it with a value taken just before the action.
  static int Vibrations() { return engine::DeviceService::Instance().vibrationCount(); }

  garagescript* g = nullptr;
};

TEST_F(Garage, FreshInstallStoresTheFirstRunKeys) {
  Open();
  for (const char* key : {"Coins", "buy100", "buy250", "buy400", "buywatch"}) {
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    // The default of -1 tells a stored 0 from a key that is not there.
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 1);
  EXPECT_EQ(g->ShownBike(), 1);
  EXPECT_FALSE(Shown("leftarr"));
  EXPECT_TRUE(Shown("rightarr"));
  EXPECT_FALSE(Shown("bluemesh"));
  EXPECT_EQ(g->cointext->text, "0");
}

TEST_F(Garage, ASaveWithBuy100IsLeftAsItIs) {
  PlayerPrefs::SetInt("buy100", 1);
  PlayerPrefs::SetInt("Coins", 420);
  PlayerPrefs::SetInt("thatbike", 3);
  Open();
  // buy100 alone marks a save as set up. With it present, the other keys are not filled in, even
  // though they are missing.
  for (const char* key : {"buy250", "buy400", "buywatch"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(PlayerPrefs::GetInt("buy100"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 420);
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 3);
  EXPECT_EQ(g->cointext->text, "420");
}

TEST_F(Garage, ASaveWithoutBuy100KeepsTheBikesItOwns) {
  // buy100 is absent, so the first-run step does run, but it must add just the missing keys and
  // leave this 1 in place.
  PlayerPrefs::SetInt("buy400", 1);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("buy400"), 1);
  for (const char* key : {"buy100", "buy250", "buywatch"}) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
}

struct Purchase {
  // The name passed to CallOperation; the button and lock fields are object paths in the scene.
  const char* operation;
  int price;
  const char* key;
  const char* button;
  const char* lock;
};
// Lock numbers do not follow button numbers: the third bike for sale has button b4 but lock l3.
const Purchase kPurchases[] = {
    {"buy100", 700, "buy100", "b1", "l1"},
    {"buy250", 1500, "buy250", "b2", "l2"},
    {"buy400", 2300, "buy400", "b4", "l3"},
};

TEST_F(Garage, BuyingWithExactlyThePriceLeavesNoCoins) {
  for (const Purchase& p : kPurchases) {
    SCOPED_TRACE(p.operation);
    PlayerPrefs::SetInt("Coins", p.price);
    Open();
    // The garage opens on bike 1, so the button and lock are switched on by hand; otherwise their
    // being hidden afterwards would prove nothing.
    Obj(p.button).SetActive(true);
    Obj(p.lock).SetActive(true);
    ASSERT_TRUE(g->CallOperation(p.operation));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(p.key), 1);
    EXPECT_FALSE(Shown(p.button));  // at once
    EXPECT_TRUE(Shown(p.lock));     // until the next frame
    EXPECT_FALSE(Shown("NECpanel"));
    world.Frame();
    EXPECT_FALSE(Shown(p.lock));
    // Owned: a second purchase costs nothing.
    PlayerPrefs::SetInt("Coins", p.price);
    // The coins were refilled to the full price, so a second charge would show as 0.
    g->CallOperation(p.operation);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), p.price);
  }
}

TEST_F(Garage, OneCoinShortOpensThePanelAndChangesNoKey) {
  for (const Purchase& p : kPurchases) {
    SCOPED_TRACE(p.operation);
    // One below the price, for example 699 against 700, tests the edge of the comparison.
    PlayerPrefs::SetInt("Coins", p.price - 1);
    Open();
    ASSERT_TRUE(g->CallOperation(p.operation));
    EXPECT_TRUE(Shown("NECpanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), p.price - 1);
    EXPECT_EQ(PlayerPrefs::GetInt(p.key), 0);
    ASSERT_TRUE(Click("NECpanel/Box/OK"));
    EXPECT_FALSE(Shown("NECpanel"));
  }
}

TEST_F(Garage, EachBuyButtonBuysItsOwnBikeWhateverIsShown) {
  PlayerPrefs::SetInt("Coins", 3000);
  Open();
  // Bike 2 is the one that buy100 sells, yet buy400 must charge its own price: 3000 - 2300 leaves
  // 700.
  ShowBike(2);
  g->buy400();
  EXPECT_EQ(PlayerPrefs::GetInt("buy400"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("buy100"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 700);
}

TEST_F(Garage, AnUnownedBikeIsBoughtThroughItsButtonBeforeItCanBeSelected) {
  PlayerPrefs::SetInt("Coins", 700);
  Open();
  ASSERT_TRUE(Click("rightarr"));
  world.Frame();
  EXPECT_EQ(g->ShownBike(), 2);
  EXPECT_TRUE(Shown("l1"));
  EXPECT_TRUE(Shown("BluePlayer"));
  EXPECT_FALSE(Click("SLCTButton"));  // under the lock
  ASSERT_TRUE(Click("b1"));
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  // The same click was refused before the purchase; it passes once the frame has removed the lock.
  ASSERT_TRUE(Click("SLCTButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 2);
}

TEST_F(Garage, TheArrowsStepThroughTheBikesWithADebounceAndNeverWrap) {
  // Vibration is switched on because the ends of the row are checked by counting vibrations.
  PlayerPrefs::SetInt("VibrateMode", 1);
  Open();
  ASSERT_TRUE(Click("rightarr"));
  EXPECT_FALSE(Clickable("rightarr"));
  Click("rightarr");  // within 0.5 s: the button takes no click
  world.Frame();
  EXPECT_EQ(g->ShownBike(), 2);
  EXPECT_TRUE(Shown("leftarr"));
  // Just past the 0.5 s debounce, so the next click is taken.
  world.RunFor(0.55);
  ASSERT_TRUE(Click("rightarr"));
  world.RunFor(0.55);
  ASSERT_TRUE(Click("rightarr"));
  world.Frame();
  EXPECT_EQ(g->ShownBike(), 4);
  EXPECT_FALSE(Shown("rightarr"));
  EXPECT_TRUE(Shown("l3"));
  EXPECT_TRUE(Shown("b4"));
  EXPECT_FALSE(Shown("l2"));

  const int before = Vibrations();
  // Called directly, since the right arrow is hidden on the last bike and could not be clicked.
  g->rightarrow();  // the last bike: only the vibration
  EXPECT_EQ(g->ShownBike(), 4);
  EXPECT_EQ(Vibrations(), before + 1);

  ASSERT_TRUE(Click("leftarr"));
  world.Frame();
  EXPECT_EQ(g->ShownBike(), 3);
  EXPECT_TRUE(Shown("rightarr"));
  EXPECT_FALSE(Clickable("leftarr"));
  world.RunFor(0.55);
  EXPECT_TRUE(Clickable("leftarr"));
  ASSERT_TRUE(Click("leftarr"));
  world.RunFor(0.55);
  ASSERT_TRUE(Click("leftarr"));
  world.Frame();
  EXPECT_EQ(g->ShownBike(), 1);
  EXPECT_FALSE(Shown("leftarr"));
  EXPECT_FALSE(Shown("BluePlayer"));
  EXPECT_FALSE(Shown("l1"));
  EXPECT_TRUE(Logged("Vibrating?"));

  const int atFirst = Vibrations();
  g->leftarrow();  // the first bike: only the vibration
  EXPECT_EQ(g->ShownBike(), 1);
  EXPECT_EQ(Vibrations(), atFirst + 1);
}

TEST_F(Garage, SelectStoresTheShownBikeAndReturnsToTheLevelPanel) {
  // Owning bike 3 keeps its lock off the select button.
  PlayerPrefs::SetInt("buy250", 1);
  Open();
  ShowBike(3);
  ASSERT_TRUE(Click("SLCTButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 3);
  EXPECT_TRUE(garagescript::GoForward);
  EXPECT_TRUE(garagescript::ComeBack);
  EXPECT_FALSE(garagescript::GoBack);
  EXPECT_TRUE(Obj("bike3/Nitro").activeSelf());
  for (const char* other : {"bike1/Nitro", "bike2/Nitro", "bike4/Nitro"}) EXPECT_FALSE(Obj(other).activeSelf());
  // Selecting locks these buttons while the garage waits to leave, so no second choice can be
  // clicked in between.
  for (const char* b : {"SLCTButton", "BackBtn", "rightarr", "leftarr", "watgc"}) EXPECT_FALSE(Clickable(b)) << b;

  // Brackets the delay: still in the garage after 0.4 s, in the menu by 0.6 s.
  world.RunFor(0.4);
  EXPECT_EQ(Scene(), "Garage");
  world.RunFor(0.2);
  EXPECT_EQ(Scene(), "0_MainMenu");
}

TEST_F(Garage, SelectRightAfterAnArrowKeepsTheArrowsLocked) {
  Open();
  g->rightarrow();
  // Direct calls put both actions in the same frame. At 0.45 s neither the arrow's debounce nor
  // the wait before leaving is over.
  g->select();
  world.RunFor(0.45);
  EXPECT_EQ(Scene(), "Garage");
  EXPECT_FALSE(Clickable("rightarr"));
}

TEST_F(Garage, BackSetsItsFlagAndBackbtnLeavesWithoutOne) {
  Open();
  ASSERT_TRUE(Click("BackBtn"));
  world.Frame();
  EXPECT_EQ(Scene(), "0_MainMenu");
  EXPECT_TRUE(garagescript::GoBack);
  EXPECT_FALSE(garagescript::GoForward);

  // Cleared so that the last check speaks for backbtn alone; reopening is needed because the first
  // half ended in the menu.
  garagescript::GoBack = false;
  Open();
  g->backbtn();
  world.Frame();
  EXPECT_EQ(Scene(), "0_MainMenu");
  EXPECT_FALSE(garagescript::GoBack || garagescript::GoForward || garagescript::ComeBack);
}

TEST_F(Garage, TheReturnFlagsAreReachableByName) {
  // Names are class and field joined by a dot, and values are set as text.
  for (const char* name : {"garagescript.GoBack", "garagescript.GoForward", "garagescript.ComeBack"}) {
    const engine::StaticFieldInfo* f = engine::StaticFieldRegistry::Find(name);
    ASSERT_NE(f, nullptr) << name;
    ASSERT_TRUE(f->set("true"));
  }
  EXPECT_TRUE(garagescript::GoBack && garagescript::GoForward && garagescript::ComeBack);
}

TEST_F(Garage, OwningEverythingHidesTheCoinsOffer) {
  for (const char* key : {"buy100", "buy250", "buy400"}) PlayerPrefs::SetInt(key, 1);
  Open();
  // The three bought bikes are not enough; the offer goes once buywatch is stored as well.
  EXPECT_TRUE(Shown("watgc"));
  PlayerPrefs::SetInt("buywatch", 1);
  world.Frame();
  EXPECT_FALSE(Shown("watgc"));
  EXPECT_FALSE(Shown("bw"));
  EXPECT_FALSE(Shown("l4"));
}

TEST_F(Garage, TheCoinsOfferOfflineAsksForNoAd) {
  PlayerPrefs::SetInt("Coins", 10);
  Open();
  SetOnline(false);
  ASSERT_TRUE(Click("watgc"));
  ASSERT_TRUE(Click("watgcpanel/Box/Yes"));
  EXPECT_TRUE(Shown("nointernetconnected"));
  EXPECT_EQ(AdRequests("ShowRewardedAd"), 0u);
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
}

TEST_F(Garage, TheCoinsOfferPaysFiftyOnlyOnSuccess) {
  PlayerPrefs::SetInt("Coins", 10);
  Open();
  g->watgcbtn();
  // The ad's outcomes are called by hand. A failure leaves the 10 coins alone, and the reward then
  // adds 50 by the next frame, which makes 60.
  g->failedad();
  world.Frame();
  EXPECT_TRUE(Shown("noadavailable"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
  g->rewarding();
  EXPECT_FALSE(Shown("watgcpanel"));
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 60);
}

TEST_F(Garage, TheBikeOfferIsGrantedAtTheEndOfTheFrame) {
  Open();
  g->watubbtn();
  g->reward();
  EXPECT_FALSE(Shown("watubpanel"));
  // The panel closes at once but the key is still 0; the grant lands when the frame runs.
  EXPECT_EQ(PlayerPrefs::GetInt("buywatch"), 0);
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("buywatch"), 1);
  EXPECT_FALSE(Shown("bw"));
  EXPECT_FALSE(Shown("l4"));
}

TEST_F(Garage, TheBikeOfferOfflineGrantsNothing) {
  Open();
  ShowBike(4);  // the offer unlocks bike 4, and is shown with it
  SetOnline(false);
  ASSERT_TRUE(Click("bw"));
  ASSERT_TRUE(Click("watubpanel/Box/Yes"));
  world.Frame();
  EXPECT_TRUE(Shown("nointernetconnected"));
  EXPECT_EQ(PlayerPrefs::GetInt("buywatch"), 0);
  EXPECT_EQ(AdRequests("ShowInterstitial"), 0u);
}

TEST_F(Garage, MissingReferencesAreReportedAndStopNothingElse) {
  world.BuildScene("Bare", [](engine::Scene&) {
    // The controller stands alone here, with none of its scene references filled in.
    GameObject::Create("GarageController").AddComponent<garagescript>();
  });
  world.Frame();
  auto* bare = world.Find("GarageController")->GetComponent<garagescript>();
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 1);  // first-run keys all the same
  bare->rightarrow();
  bare->select();
  bare->buy100();
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 1);
  EXPECT_FALSE(garagescript::GoForward);
  EXPECT_TRUE(Logged("bike1 is missing"));
  // Several calls run without the bike, yet the message must appear once and not flood the log.
  EXPECT_EQ(LogCount("bike1 is missing"), 1u);
}

}  // namespace
}  // namespace game

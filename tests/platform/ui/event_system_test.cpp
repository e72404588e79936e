/*
 * Feeds touches, mouse buttons and scripted presses to the UI and checks which element hears them.
 * Recorders and listeners write into one shared event log in the order they are called, and
 * TakeLog hands it over and empties it, so each expectation covers only what happened since the
 * last one. Entries read name:event, with #id added for touches and scripted presses but not for
 * the mouse. Injected input is acted on when the world runs a frame, so the frames between
 * injections decide what the event system sees together.
 */
#include "ui_fixture.h"

#include "platform/core/log.h"
#include "platform/ui/canvas.h"

using namespace engine;
using namespace engine::testing;
using Log = std::vector<std::string>;

TEST_F(UITest, ClickRunsListenersInOrderUnlessTheButtonIsUnclickable) {
  Transform& c = Canvas();
  Button& b = ui::CreateButton("Play", c, "PLAY", {0, 0}, {200, 80});
  // Offset (400, 300) from the centre puts Menu near (1040, 660), clear of the taps at (640, 360),
  // so its recorder logs only the bound operation.
  auto& target = ui::CreateImage("Menu", c, {400, 300}, {10, 10}).gameObject().AddComponent<PointerRecorder>();
  b.onClick.AddListener([] { EventLog().push_back("first"); });
  EXPECT_NE(b.onClick.AddOperation(&target, "Clicked"), 0u);
  b.onClick.AddListener([] { EventLog().push_back("third"); });
  Tap(0, {640, 360});
  EXPECT_EQ(TakeLog(), (Log{"first", "Menu:op", "third"}));

  b.interactable = false;
  Tap(0, {640, 360});
  EXPECT_TRUE(TakeLog().empty());
  // The button's own flag goes back on first, so the next refusal can only come from the group.
  b.interactable = true;
  b.gameObject().AddComponent<CanvasGroup>().interactable = false;
  Tap(0, {640, 360});
  EXPECT_TRUE(TakeLog().empty());
  // The button's own flag is still true here; IsInteractable also takes in the groups that apply
  // to it.
  EXPECT_FALSE(b.IsInteractable());
}

TEST_F(UITest, TopmostElementWinsAndRaycastTargetOffLetsTheClickThrough) {
  Transform& c = Canvas();
  GameObject& below = Box("Below", c, 640, 360);
  GameObject& above = Box("Above", c, 660, 360);  // later sibling: drawn on top
  // x = 650 lies in both boxes, which are centred at 640 and 660, so only the drawing order
  // decides.
  Tap(0, {650, 360});
  EXPECT_EQ(TakeLog(), (Log{"Above:down#0", "Above:up#0", "Above:click#0"}));
  above.GetComponent<Image>()->raycastTarget = false;
  Tap(0, {650, 360});
  EXPECT_EQ(TakeLog(), (Log{"Below:down#0", "Below:up#0", "Below:click#0"}));

  // A canvas with a higher sort order covers one made before it.
  Transform& popup = Canvas("Popup", 5);
  // 300 by 300 around the centre spans x 490 to 790 and y 210 to 510, so it covers the tap point.
  Box("Dialog", popup, 640, 360, 300, 300);
  Tap(0, {650, 360});
  EXPECT_EQ(TakeLog(), (Log{"Dialog:down#0", "Dialog:up#0", "Dialog:click#0"}));
  // Order -1 drops the popup under the first canvas although it was made later. Above takes input
  // again, so it wins over both Below and Dialog.
  popup.gameObject().GetComponent<engine::Canvas>()->sortingOrder = -1;
  above.GetComponent<Image>()->raycastTarget = true;
  Tap(0, {650, 360});
  EXPECT_EQ(TakeLog(), (Log{"Above:down#0", "Above:up#0", "Above:click#0"}));
  (void)below;
}

TEST_F(UITest, HiddenOrClosedElementsNeitherTakeNorBlockInput) {
  Transform& c = Canvas();
  Box("Below", c, 640, 360);
  GameObject& cover = Box("Cover", c, 640, 360);
  struct Case {
    const char* what;
    std::function<void()> close, open;
  };
  // One group serves several cases, so each open must undo exactly what its close did, or the next
  // case would start with the cover still shut.
  CanvasGroup& g = cover.AddComponent<CanvasGroup>();
  const Case cases[] = {
      {"inactive", [&] { cover.SetActive(false); }, [&] { cover.SetActive(true); }},
      {"group alpha 0", [&] { g.alpha = 0; }, [&] { g.alpha = 1; }},
      {"group not interactable", [&] { g.interactable = false; }, [&] { g.interactable = true; }},
      {"group blocks no raycasts", [&] { g.blocksRaycasts = false; }, [&] { g.blocksRaycasts = true; }},
      {"image disabled", [&] { cover.GetComponent<Image>()->SetEnabled(false); }, [&] { cover.GetComponent<Image>()->SetEnabled(true); }},
  };
  // The tap while closed proves the cover does not block Below; the tap after reopening proves the
  // switch was the only cause.
  for (const Case& k : cases) {
    k.close();
    Tap(0, {640, 360});
    EXPECT_EQ(TakeLog(), (Log{"Below:down#0", "Below:up#0", "Below:click#0"})) << k.what;
    k.open();
    Tap(0, {640, 360});
    EXPECT_EQ(TakeLog(), (Log{"Cover:down#0", "Cover:up#0", "Cover:click#0"})) << k.what;
  }
}

TEST_F(UITest, TwoFingersHoldTwoButtonsAtOnce) {
  Transform& c = Canvas();
  Box("Gas", c, 1200, 80);
  Box("Left", c, 80, 80);
  InputSystem& in = InputSystem::Instance();
  in.InjectTouchDown(0, {1200, 80});
  world.Frame();
  in.InjectTouchDown(1, {80, 80});
  world.Frame();
  EventSystem& es = EventSystem::Instance();
  // Presses are kept per pointer id, so the second finger going down must not replace the first
  // one's hold.
  EXPECT_EQ(es.pressedObject(0)->name(), "Gas");
  EXPECT_EQ(es.pressedObject(1)->name(), "Left");
  // The move and the lift arrive in the same frame. Left still hears the up because it holds
  // pointer 1, but gets no click since the finger ended outside it.
  in.InjectTouchMove(1, {300, 80});  // slides off Left and lets go there
  in.InjectTouchUp(1, {300, 80});
  world.Frame();
  EXPECT_EQ(es.pressedObject(0)->name(), "Gas");
  in.InjectTouchUp(0, {1200, 80});
  world.Frame();
  EXPECT_EQ(TakeLog(), (Log{"Gas:down#0", "Left:down#1", "Left:up#1", "Gas:up#0", "Gas:click#0"}));
}

TEST_F(UITest, HidingAPressedElementCancelsItsPress) {
  Transform& c = Canvas();
  GameObject& gas = Box("Gas", c, 640, 360);
  InputSystem& in = InputSystem::Instance();
  in.InjectTouchDown(0, {640, 360});
  world.Frame();
  gas.SetActive(false);
  world.Frame();
  gas.SetActive(true);  // shown again under the same finger: it is not pressed again
  world.Frame();
  EXPECT_EQ(EventSystem::Instance().pressedObject(0), nullptr);
  in.InjectTouchUp(0, {640, 360});
  world.Frame();
  // No up is logged: an element that goes inactive loses its press without being told.
  EXPECT_EQ(TakeLog(), (Log{"Gas:down#0"}));

  // Still active but closed by a group: it hears its up at once, and no click follows.
  CanvasGroup& g = gas.AddComponent<CanvasGroup>();
  in.InjectTouchDown(0, {640, 360});
  world.Frame();
  g.interactable = false;
  world.Frame();
  EXPECT_EQ(TakeLog(), (Log{"Gas:down#0", "Gas:up#0"}));
  // The group reopens before the finger lifts, so the silence that follows comes from the press
  // having ended, not from the group being shut.
  g.interactable = true;
  in.InjectTouchUp(0, {640, 360});
  world.Frame();
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UITest, ReleasedElsewhereIsUpWithoutClickAndLabelsPressTheirButton) {
  Transform& c = Canvas();
  Button& b = ui::CreateButton("Pause", c, "II", {0, 0}, {100, 100});
  b.gameObject().AddComponent<PointerRecorder>();
  // The label can now be hit in front of the button, and the press must still climb to the button
  // that owns it.
  b.transform().Find("Text")->gameObject().GetComponent<Text>()->raycastTarget = true;  // a label that takes input
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  InputSystem& in = InputSystem::Instance();
  in.InjectMouseButtonDown(0, {640, 360});
  // The button spans 590 to 690 by 310 to 410, so (100, 100) is a release outside it: up, but no
  // click.
  in.InjectMouseButtonUp(0, {100, 100});
  world.Frame();
  EXPECT_EQ(TakeLog(), (Log{"Pause:down", "Pause:up"}));
  EXPECT_EQ(clicks, 0);
  in.InjectMouseButtonDown(0, {640, 360});
  // A few pixels of drift inside the button still count as a click.
  in.InjectMouseButtonUp(0, {645, 362});
  world.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(EventSystem::Instance().IsPointerOverGameObject());
}

TEST_F(UITest, BoundOperationsAreCheckedAndSafeAfterTheirObjectIsGone) {
  Transform& c = Canvas();
  Button& b = ui::CreateButton("Next", c, "", {0, 0}, {100, 100});
  auto& menu = GameObject::Create("Menu").AddComponent<PointerRecorder>();
  // Empties the log so the count of two below comes from the two refused bindings alone.
  LogSink::Instance().Clear();
  EXPECT_EQ(b.onClick.AddOperation(&menu, "NoSuchThing"), 0u);
  EXPECT_EQ(b.onClick.AddOperation(nullptr, "Clicked"), 0u);
  EXPECT_EQ(LogSink::Instance().Count("not bound"), 2u);
  EXPECT_EQ(b.onClick.listenerCount(), 0u);
  // The id outlives the target. A click skips the dead binding with a log message and goes on to
  // the next listener, while the binding stays counted until it is removed by this id.
  auto id = b.onClick.AddOperation(&menu, "Clicked");
  b.onClick.AddListener([] { EventLog().push_back("after"); });
  GameObject::Destroy(&menu.gameObject());
  world.Frame();
  Tap(0, {640, 360});
  EXPECT_EQ(TakeLog(), (Log{"after"}));
  EXPECT_TRUE(LogSink::Instance().Contains("no longer exists"));
  b.onClick.RemoveListener(id);
  EXPECT_EQ(b.onClick.listenerCount(), 1u);

  // A listener that removes the others mid-click does not disturb this click.
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] { b.onClick.RemoveAllListeners(); EventLog().push_back("one"); });
  b.onClick.AddListener([] { EventLog().push_back("two"); });
  Tap(0, {640, 360});
  Tap(0, {640, 360});
  // The first tap runs both listeners although the first one clears the list; the second tap finds
  // none, so each name appears once.
  EXPECT_EQ(TakeLog(), (Log{"one", "two"}));
}

TEST_F(UITest, ScriptedPressesGoThroughTheSameRules) {
  Transform& c = Canvas();
  GameObject& gas = Box("Gas", c, 1200, 80);
  GameObject& left = Box("Left", c, 80, 80);
  EventSystem& es = EventSystem::Instance();
  ASSERT_TRUE(es.Press(gas));
  ASSERT_TRUE(es.Press(left));  // another pointer: both held
  // Gas is already held by the first script pointer, so asking for that pointer again is refused.
  EXPECT_FALSE(es.Press(gas, EventSystem::kFirstScriptPointer));
  // Released over itself, Left gets up and click. The second release finds no press to end and
  // returns false.
  EXPECT_TRUE(es.Release(left));
  EXPECT_FALSE(es.Release(left));
  left.SetActive(false);
  UIActionResult r = es.Click(left);
  EXPECT_FALSE(r);
  EXPECT_NE(r.reason.find("inactive"), std::string::npos);
  // Added last, Fade is drawn over both boxes and fills the 1280 by 720 screen, so a click on Gas
  // is refused with the path of what covers it.
  Box("Fade", c, 640, 360, 1280, 720);  // a full-screen image on top
  r = es.Click(gas);
  EXPECT_NE(r.reason.find("covered by 'Canvas/Fade'"), std::string::npos) << r.reason;
  EXPECT_TRUE(es.Release(gas));
  // Gas was released under Fade, so it hears its up but no click. The refused calls leave no
  // entries.
  EXPECT_EQ(TakeLog(), (Log{"Gas:down#100", "Left:down#101", "Left:up#101", "Left:click#101", "Gas:up#100"}));
}

// Whether an element takes input is asked at every press, release and hit: the quick answer
// must agree with the reason a refused press gives, for each way of shutting it off.
TEST_F(UITest, AnElementShutOffTakesNoInputAndAPressSaysWhy) {
  Transform& c = Canvas();
  GameObject& panel = Box("Panel", c, 640, 360, 600, 400);
  // The panel's own canvas sits between the button and the root, so either canvas being off must
  // shut the button.
  auto& nested = panel.AddComponent<engine::Canvas>();
  GameObject& button = Box("Button", panel.transform(), 640, 360);
  GameObject& loose = GameObject::Create("Loose");
  auto& rootCanvas = *c.gameObject().GetComponent<engine::Canvas>();
  struct Case {
    const char* what;
    const char* reason;
    std::function<void()> close, open;
  };
  const Case cases[] = {
      {"the root canvas off", "is disabled", [&] { rootCanvas.SetEnabled(false); }, [&] { rootCanvas.SetEnabled(true); }},
      {"the nested canvas off", "is disabled", [&] { nested.SetEnabled(false); }, [&] { nested.SetEnabled(true); }},
      {"under no canvas", "is not under a canvas", [&] { button.transform().SetParent(&loose.transform()); },
       [&] { button.transform().SetParent(&panel.transform()); }},
      {"a group above with alpha 0", "has alpha 0", [&] { panel.AddComponent<CanvasGroup>().alpha = 0; },
       [&] { GameObject::Destroy(panel.GetComponent<CanvasGroup>()); }},
      {"the parent inactive", "is inactive", [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); }},
      {"a canvas added off on it", "is disabled",
       [&] { button.AddComponent<engine::Canvas>().SetEnabled(false); },
       [&] { GameObject::Destroy(button.GetComponent<engine::Canvas>()); }},
  };
  EventSystem& es = EventSystem::Instance();
  for (const Case& k : cases) {
    k.close();
    // Asked right after the change with no frame in between, so the quick answer cannot lag
    // behind.
    EXPECT_FALSE(EventSystem::TakesInput(button)) << k.what;
    UIActionResult r = es.Press(button);
    EXPECT_FALSE(r) << k.what;
    EXPECT_NE(r.reason.find(k.reason), std::string::npos) << k.what << ": " << r.reason;
    k.open();
    // Some cases reopen by Destroy, so a frame runs for the removal to take effect before the
    // button is asked again.
    world.Frame();
    EXPECT_TRUE(EventSystem::TakesInput(button)) << k.what;
    EXPECT_TRUE(es.Click(button)) << k.what;
  }
  // Six cases at three events make 18; one more would mean a refused press had reached the button.
  EXPECT_EQ(TakeLog().size(), 3 * std::size(cases));  // down, up and click after each reopening
}

TEST_F(UITest, APressHeldAcrossASceneChangeEndsQuietly) {
  // The button's scene goes away under the finger (a menu button that loads the race).
  world.SetBuildList({{"menu", [](Scene&) {
                         Transform& c = ui::CreateCanvas("Canvas").transform();
                         ui::CreateImage("Play", c, {0, 0}, {200, 200}).gameObject().AddComponent<PointerRecorder>();
                         GameObject::Create("Bike").AddComponent<PointerRecorder>();
                       }},
                      {"race", [](Scene&) {}}});
  world.LoadScene("menu");
  world.Frame();
  InputSystem& in = InputSystem::Instance();
  GameObject* bike = world.Find("Bike");
  // The picker ignores the position and always answers Bike, so the touch on Play also gives the
  // input system a world object as its target.
  in.SetObjectPicker([bike](const Vector2&) { return bike; });
  in.InjectTouchDown(0, {640, 360});
  world.Frame();
  EXPECT_EQ(in.mouseTarget(), bike);
  world.LoadScene("race");
  world.Frame();
  // The picker holds a raw pointer to an object of the old scene, so it is dropped before any
  // later frame can ask it.
  in.SetObjectPicker(nullptr);
  EXPECT_EQ(in.mouseTarget(), nullptr);
  EXPECT_EQ(EventSystem::Instance().pressedObject(0), nullptr);
  in.InjectTouchUp(0, {640, 360});
  world.RunFrames(2);
  // Only the first down is logged: Play gets no up or click when its scene goes, and the late lift
  // reaches nothing in the new one.
  EXPECT_EQ(TakeLog(), (Log{"Play:down#0"}));
}

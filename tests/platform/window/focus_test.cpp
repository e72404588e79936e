// Menus by keyboard or controller: the arrows move a focus ring between the buttons on screen,
// Return presses the focused one through the hit test, and the driving keys stay the race's.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_factory.h"
#include "platform/window/focus_navigator.h"
#include "platform/window/key_buttons.h"
#include "pointer_recorder.h"

namespace engine::testing {
namespace {

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<World>();
    InputSystem::Instance();
    EventSystem::Instance();
    world_->GetService<KeyButtonBridge>();
    navigator_ = &world_->GetService<FocusNavigator>();
    world_->BuildScene("menu", [this](Scene&) {
      ScreenSize::Set(1280, 720);
      canvas_ = &ui::CreateCanvas("Canvas").transform();
      play_ = &ui::CreateButton("Play", *canvas_, "PLAY", {0, 100}, {300, 80});
      garage_ = &ui::CreateButton("Garage", *canvas_, "GARAGE", {-200, -50}, {300, 80});
      settings_ = &ui::CreateButton("Settings", *canvas_, "SETTINGS", {200, -50}, {300, 80});
      clicks_ = &settings_->gameObject().AddComponent<PointerRecorder>();
    });
  }
  void Tap(KeyCode k) {
    InputSystem::Instance().InjectKeyDown(k);
    world_->Frame();
    InputSystem::Instance().InjectKeyUp(k);
    world_->Frame();
  }
  std::unique_ptr<World> world_;
  FocusNavigator* navigator_ = nullptr;
  Transform* canvas_ = nullptr;
  Button *play_ = nullptr, *garage_ = nullptr, *settings_ = nullptr;
  PointerRecorder* clicks_ = nullptr;
};

TEST_F(FocusTest, ArrowsMoveTheFocusAndReturnPressesIt) {
  EXPECT_EQ(navigator_->focused(), nullptr);
  Tap(KeyCode::DownArrow);  // the first press finds the menu's main choice
  EXPECT_EQ(navigator_->focused(), play_);
  EXPECT_TRUE(play_->focused());
  Tap(KeyCode::DownArrow);
  ASSERT_NE(navigator_->focused(), play_);
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(navigator_->focused(), settings_);
  EXPECT_FALSE(play_->focused());
  Tap(KeyCode::RightArrow);  // nothing further right: the focus stays
  EXPECT_EQ(navigator_->focused(), settings_);
  Tap(KeyCode::Return);
  EXPECT_EQ(clicks_->clicks, 1);
  // The ring is drawn under the focused button.
  std::vector<UIDrawItem> items = EventSystem::Instance().CollectDrawList();
  std::vector<const UIDrawItem*> drawn;
  for (const UIDrawItem& item : items)
    if (item.object == &settings_->gameObject()) drawn.push_back(&item);
  ASSERT_EQ(drawn.size(), 2u) << "the ring, then the button";
  EXPECT_NE(drawn[0]->color.b, drawn[1]->color.b) << "the ring has its own colour";
}

TEST_F(FocusTest, AHiddenOrCoveredButtonIsNeitherFocusedNorPressed) {
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::RightArrow);
  ASSERT_EQ(navigator_->focused(), settings_);
  // A panel opened over it takes the press, as it would take a finger's.
  Image& cover = ui::CreateImage("Cover", *canvas_, {200, -50}, {400, 200});
  Tap(KeyCode::Return);
  EXPECT_EQ(clicks_->clicks, 0);
  cover.gameObject().SetActive(false);
  settings_->gameObject().SetActive(false);
  world_->Frame();
  EXPECT_EQ(navigator_->focused(), nullptr);
}

TEST_F(FocusTest, TheDrivingKeysStayTheRaces) {
  RectTransform& group = ui::CreatePanel("ControllerButtons", *canvas_, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Button& gas = ui::CreateButton("Gas", group.transform(), "GAS", {500, -250}, {150, 150});
  auto& gasPresses = gas.gameObject().AddComponent<PointerRecorder>();
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(gasPresses.downs, 1);
  EXPECT_EQ(navigator_->focused(), nullptr) << "the up arrow is the gas here, not a move";
}

}  // namespace
}  // namespace engine::testing

// The game's look on the scenes as the game builds them: every button rounded with a bold
// white-or-coloured label in the interface font, menu panels opaque, titles in the display
// face, and the icons the controls carry.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "scenes/build_list.h"
#include "scenes/interface_theme.h"

namespace game {
namespace {

using engine::GameObject;

class InterfaceTheme : public ::testing::Test {
 protected:
  // The in-memory store is installed before any scene loads, so the scenes read default settings
  // and nothing carries over from another test.
  InterfaceTheme() : prefs_(engine::PrefsStore::InMemory()) {
    engine::PlayerPrefs::SetStore(prefs_.get());
    engine::AudioListener::Reset();
    GameManager::ResetForNewRun();
    // The tests load scenes by name, and this list is what supplies those names.
    world.SetBuildList(BuildList());
  }
  ~InterfaceTheme() override {
    engine::PlayerPrefs::SetStore(nullptr);
    GameManager::ResetForNewRun();
  }
  void Load(const std::string& scene) {
    world.LoadScene(scene);
    // One frame lets the components of the new scene start before anything is checked.
    world.Frame();
  }
  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
};

TEST_F(InterfaceTheme, EveryButtonAndPanelOfEachSceneWearsTheLook) {
  for (const char* scene : {"0_MainMenu", "Garage", "3_LevelSelection", "4_Gamplay", "MainMenu", "1_BikeSelection"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    int buttons = 0;
    for (GameObject* root : world.activeScene().rootObjects()) {
      // Passing true includes inactive objects, so buttons on menus that are still hidden are
      // checked as well.
      for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
        auto* image = dynamic_cast<engine::Image*>(b->tintTarget());
        // Buttons drawn with a sprite, or whose tint target is not an image, keep their own look
        // and are not counted.
        if (!image || image->sprite) continue;
        ++buttons;
        EXPECT_GT(image->cornerRadius, 0) << b->gameObject().name();
        EXPECT_GT(b->colors.disabledColor.a, 0.8f) << "a disabled button stays readable";
        // The label is optional: a button without a Text child is checked for its shape and
        // disabled colour only.
        if (engine::Transform* label = b->transform().Find("Text")) {
          auto* text = label->gameObject().GetComponent<engine::Text>();
          ASSERT_NE(text, nullptr);
          EXPECT_EQ(text->font, kInterfaceFont) << b->gameObject().name();
          EXPECT_EQ(text->fontStyle, engine::FontStyle::Bold);
          // All three channels must be near zero to count as black, so a pure blue label with red
          // and green at 0 is still accepted.
          bool black = text->color.r < 0.05f && text->color.g < 0.05f && text->color.b < 0.05f;
          EXPECT_FALSE(black) << b->gameObject().name() << ": no black text on the dark buttons";
        }
      }
      for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
        const engine::RectTransform* rt = image->rectTransform();
        // What remains is a plain image with children that is not itself a control, which is how a
        // panel is told apart from buttons and decoration.
        if (!rt || image->sprite || image->transform().childCount() == 0 || image->gameObject().GetComponent<engine::Selectable>())
          continue;
        // True only if the anchors span the parent on both axes. Such full-size layers may be
        // translucent, so they are left out; one that spans the width alone is still checked.
        bool stretches = rt->anchorMin().x <= 0 && rt->anchorMax().x >= 1 && rt->anchorMin().y <= 0 && rt->anchorMax().y >= 1;
        // Small boxes and faint layers are not panels. An image of 300 by 300 with alpha 0.7 is
        // one and fails the next check, while the same image at 0.3 is passed over.
        if (!stretches && rt->rect().width >= 200 && rt->rect().height >= 200 && image->color.a >= 0.5f) {
          EXPECT_FLOAT_EQ(image->color.a, 1.0f) << image->gameObject().name() << ": panels are opaque";
          EXPECT_GT(image->cornerRadius, 0) << image->gameObject().name();
        }
      }
    }
    // Guards against an empty pass: if every button in a scene were skipped above, the loop would
    // have checked nothing.
    EXPECT_GT(buttons, 0);
  }
}

TEST_F(InterfaceTheme, ControlsCarryTheirIcons) {
  Load("0_MainMenu");
  GameObject* title = nullptr;
  // The title is found by its text, not by a path, so it may sit anywhere in the scene, even on an
  // inactive object.
  for (GameObject* root : world.activeScene().rootObjects())
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
      if (t->text == "BIKE RACE") title = &t->gameObject();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::Text>()->font, kDisplayFont);

  Load("4_Gamplay");
  // A missing path is recorded as a failure and yields an empty string, so the remaining labels
  // are still checked. An object that is found must carry a Text.
  auto label = [&](const char* path) {
    GameObject* o = world.FindPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::Text>()->text : "";
  };
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and lets words follow the icon.
  EXPECT_EQ(label("LookBack/Text").rfind("\xef\x81\xae", 0), 0u) << "the look-back control shows an eye";
  // Here the whole label must equal the icon, with no words after it.
  EXPECT_EQ(label("PAUSEBUTTON/Text"), "\xef\x81\x8c") << "pause is its icon";
  EXPECT_NE(label("resetbtn/Text").find("RESET"), std::string::npos) << "words stay beside their icon";
}

}  // namespace
}  // namespace game

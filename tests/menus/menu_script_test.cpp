// The main menu as its builder makes it: first-run keys, the settings switches, the back key
// rule, the level locks, and the smaller controllers of the front screens.
#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

#include <functional>

#include "core/game_manager.h"
#include "menus/garagescript.h"
#include "menus/loadingscenescript.h"
#include "menus/main_menu.h"
#include "menus/menu_script.h"
#include "menus/mode_selection.h"
#include "menus/quality_setting.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "platform/device/device_service.h"
#include "platform/input/input_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/selectable.h"
#include "race/flow_world.h"
#include "scenes/main_menu_scene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Only the menu scene is built for real. Its neighbours are empty scenes, enough to show where a
// button leads without running anything there.
class Menu : public testing::FlowWorld {
 protected:
  // The menu at build index 1 as in the game, or at 0 where the back key may quit.
  void Open(int menuIndex = 1) {
    auto empty = [](engine::Scene&) { GameObject::Create("SceneRoot"); };
    std::vector<engine::SceneEntry> list;
    // The extra entry in front moves the menu from index 0 to index 1.
    if (menuIndex == 1) list.push_back({"Startup", empty});
    list.push_back({"0_MainMenu", BuildMainMenuScene});
    list.push_back({"Garage", empty});
    list.push_back({"Loading Screen", empty});
    world.SetBuildList(list);
    world.LoadScene("0_MainMenu");
    world.Frame();
    // Read again on each Open, so a test that opens the menu more than once works on the newest
    // one.
    menu = MenuScript::instance;
    ASSERT_NE(menu, nullptr);
  }
  GameObject* At(const std::string& path) { return world.FindPath(path, true); }
  // The path must exist: At gives null for an unknown path, and nothing checks for that here.
  bool Active(const std::string& path) { return At(path)->activeSelf(); }
  // The first frame lets the menu see the key go down. The second takes in the release, so the
  // next call counts as a new press.
  void Back() {
    engine::InputSystem::Instance().InjectKeyDown(engine::KeyCode::Escape);
    world.Frame();
    engine::InputSystem::Instance().InjectKeyUp(engine::KeyCode::Escape);
    world.Frame();
  }
  MenuScript* menu = nullptr;
};

TEST_F(Menu, FreshInstallStoresTheFirstRunKeysAndKeepsTheMusicOff) {
  Open();
  // The default of -1 cannot be mistaken for a stored value, so these reads fail when the key was
  // never written.
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike", -1), 1);
  for (const char* key : {"Sounds", "Music", "VibrateMode"}) {
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
  }
  EXPECT_TRUE(Active("Canvas/Settings_Menu/SoundsOff"));
  EXPECT_FALSE(Active("Canvas/Settings_Menu/SoundsOn"));
  // Music is stored as 0 on the first run, so the source must stay silent even though the menu is
  // open.
  EXPECT_FALSE(menu->BGMSound->isPlaying());
}

TEST_F(Menu, SavedSettingsAreStoredBackAsOneOrZero) {
  // A saved bike must survive the start. The first-run value 1 is for a missing key only.
  PlayerPrefs::SetInt("thatbike", 3);
  // Only 1 counts as on. The menu reads 2 as off and writes 0 back, which the check with the
  // default of -1 tells from a missing key.
  PlayerPrefs::SetInt("Sounds", 2);
  PlayerPrefs::SetInt("Music", 1);
  PlayerPrefs::SetInt("VibrateMode", 1);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("thatbike"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
  EXPECT_TRUE(menu->BGMSound->isPlaying());
  EXPECT_TRUE(Active("Canvas/Settings_Menu/VibrateOn"));
}

TEST_F(Menu, SoundOffSilencesTheListenerButNotTheMusic) {
  Open();
  // The music is started first, so the later checks can show that switching the sound off leaves
  // it playing.
  menu->MusicSettings(true);
  menu->SoundSet(true);
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_TRUE(Logged("value of s is"));  // the click is heard when switching on
  // Emptied so that the line logged by switching on is not found again after switching off.
  engine::LogSink::Instance().Clear();
  menu->SoundSet(false);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds", -1), 0);
  EXPECT_FALSE(Logged("value of s is"));
  EXPECT_TRUE(menu->BGMSound->isPlaying());
  // This flag is why the music is still heard at a listener volume of 0.
  EXPECT_TRUE(menu->BGMSound->ignoreListenerVolume);
}

// The main screen's sound switch and the settings panel's stay in step, whichever is used.
TEST_F(Menu, TheSoundSwitchOnTheMainScreenShowsAndFlipsTheSetting) {
  Open();
  // The text is looked up anew at each call, so every check reads what the label shows at that
  // moment.
  auto label = [&] { return At("Canvas/Starting/SoundToggle/Text")->GetComponent<engine::Text>()->text; };
  EXPECT_NE(label().find("SOUND OFF"), std::string::npos) << "off on a fresh install, and it says so";
  // The click goes through the event system to the object, so the wiring of the toggle is tested
  // too, not just the method behind it.
  engine::EventSystem::Instance().Click(*At("Canvas/Starting/SoundToggle"));
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds", -1), 1);
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_TRUE(Active("Canvas/Settings_Menu/SoundsOn"));
  // No frame has run since the click, so the toggle must update its own label at once.
  EXPECT_NE(label().find("SOUND ON"), std::string::npos);
  menu->SoundSet(false);  // the settings panel's switch
  // A change made by the other switch reaches this label after a frame.
  world.Frame();
  EXPECT_NE(label().find("SOUND OFF"), std::string::npos);
}

TEST_F(Menu, VibrationOnVibratesOnceAndIsStored) {
  Open();
  menu->Vibration(true);
  // A count of exactly 1 also shows that opening the menu did not vibrate, since the setting is
  // off on a fresh install.
  EXPECT_EQ(engine::DeviceService::Instance().vibrationCount(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("VibrateMode"), 1);
  EXPECT_TRUE(Active("Canvas/Settings_Menu/VibrateOn"));
  EXPECT_FALSE(Active("Canvas/Settings_Menu/VibrateOff"));
}

TEST_F(Menu, BackKeyOpensTheQuitDialogOnlyFromThePlainStartScreen) {
  struct Case {
    const char* what;
    int menuIndex;
    std::function<void(MenuScript&)> open;
    bool quits;
  };
  // The first and last cases show the same plain screen and differ only in build index, so the
  // index alone can rule the dialog out. The three between them stay at index 0 and open one panel
  // each.
  const Case cases[] = {{"start screen", 0, nullptr, true},
                        {"level panel open", 0, [](MenuScript& m) { m.StartButton(); }, false},
                        {"settings open", 0, [](MenuScript& m) { m.SettingsButton(); }, false},
                        {"policy open", 0, [](MenuScript& m) { m.PolicyMenu(); }, false},
                        {"menu at build index 1", 1, nullptr, false}};
  for (const Case& c : cases) {
    // Each case loads the menu anew, so a dialog or panel left by the case before is gone.
    Open(c.menuIndex);
    // An empty function stands for nothing opened, and calling it would throw.
    if (c.open) c.open(*menu);
    Back();
    EXPECT_EQ(Active("Canvas/QuitOption"), c.quits) << c.what;
  }
}

TEST_F(Menu, NoButtonLeavesTheQuitDialogAndYesQuits) {
  Open();
  // Opening the dialog hides the start screen, so No has two things to do: close the dialog and
  // bring the start screen back.
  menu->QuitButton();
  EXPECT_FALSE(Active("Canvas/Starting"));
  menu->NoButton();
  EXPECT_TRUE(Active("Canvas/Starting"));
  EXPECT_FALSE(Active("Canvas/QuitOption"));
  EXPECT_FALSE(engine::Application::quitRequested());
  menu->YesButton();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(Menu, LevelLocksFollowLevelAtOrElseTheCurrentLevel) {
  struct Case {
    int levelAt;  // -1: absent
    int currentLevel;
    int lastOpenLevel;  // 1-based level numbers on the buttons
  };
  // Without levelAt the current level decides, so 3 opens up to level 4. With levelAt at 2 the
  // current level of 9 is ignored and level 3 is the last open one. 40 is held to the 15 buttons.
  for (const Case& c : {Case{-1, 0, 1}, Case{-1, 3, 4}, Case{2, 9, 3}, Case{40, 0, 15}}) {
    // A fresh store makes levelAt truly absent in the cases that give -1.
    prefs_ = engine::PrefsStore::InMemory();
    PlayerPrefs::SetStore(prefs_.get());
    if (c.levelAt >= 0) PlayerPrefs::SetInt("levelAt", c.levelAt);
    // Set before Open, because the menu works out the locks as it starts. The value is static, so
    // it would otherwise carry over from the case before.
    GameManager::currentLevel = c.currentLevel;
    Open();
    for (int level = 1; level <= 15; ++level) {
      const std::string button = "Canvas/ButtonPanel/Level" + std::to_string(level);
      const bool open = level <= c.lastOpenLevel;
      EXPECT_EQ(At(button)->GetComponent<engine::Button>()->interactable, open) << button << " levelAt " << c.levelAt;
      if (level > 1) {
        EXPECT_EQ(Active(button + "/Lock"), !open) << button;
      }
    }
  }
}

TEST_F(Menu, ChoosingALevelMarksItAndGoesToTheLoadingScreen) {
  Open();
  menu->StartButton();
  // The argument is 0-based and the buttons are 1-based, so 5 marks Level6.
  menu->LevelSelected(5);
  EXPECT_EQ(GameManager::currentLevel, 5);
  EXPECT_TRUE(Active("Canvas/ButtonPanel/Level6/Selected"));
  EXPECT_FALSE(Active("Canvas/ButtonPanel/Level1/Selected"));
  // The marks are checked before this frame, while the menu scene is still the active one. The
  // frame then carries out the scene change.
  world.Frame();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Loading Screen");
}

TEST_F(Menu, ALevelOutsideTheRaceLevelsIsRefused) {
  Open();
  // A value other than 0 shows that the refusal leaves the current level alone instead of
  // resetting it.
  GameManager::currentLevel = 2;
  // Levels run from 0 to 14, so 15 is the first number past the end.
  menu->LevelSelected(15);
  // Gives a wrongly requested scene change the chance to show.
  world.Frame();
  EXPECT_EQ(GameManager::currentLevel, 2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "0_MainMenu");
}

TEST_F(Menu, StartButtonHoldsTheGarageButtonForTwoSeconds) {
  Open();
  menu->StartButton();
  auto* garage = At("Canvas/Starting/Garage")->GetComponent<engine::Button>();
  EXPECT_FALSE(garage->interactable);
  // The hold lasts two seconds, and the extra 0.1 s takes the run past its end.
  world.RunFor(2.1);
  EXPECT_TRUE(garage->interactable);
}

// Closing or leaving the level panel always shows a screen: once it left a blank one.
TEST_F(Menu, TheLevelPanelAlwaysClosesBackToTheStartScreen) {
  Open();
  menu->StartButton();
  menu->ArrowButton();
  EXPECT_FALSE(Active("Canvas/ButtonPanel"));
  EXPECT_TRUE(Active("Canvas/Starting"));
  EXPECT_FALSE(menu->PlaytoLevel);
  // Closing the panel must also end the two-second hold. No time has passed here, so the button
  // cannot have come back through the timer.
  EXPECT_TRUE(At("Canvas/Starting/Garage")->GetComponent<engine::Button>()->interactable);

  // Opened by the garage's return rather than PLAY: BACK still leads to the start screen.
  garagescript::GoForward = true;
  // GoForward is set before this call because the menu looks at it while starting, and then comes
  // up with the level panel already open.
  Open();
  ASSERT_TRUE(Active("Canvas/ButtonPanel"));
  menu->BackButtons();
  EXPECT_FALSE(Active("Canvas/ButtonPanel"));
  EXPECT_TRUE(Active("Canvas/Starting"));

  // Where the level panel is the whole screen, closing it would leave nothing: it stays.
  GameObject& only = GameObject::Create("LevelOnly");
  auto& alone = only.AddComponent<MenuScript>();
  GameObject& panel = GameObject::Create("Levels");
  // This is the only reference given to the controller. ArrowButton has to notice that there is no
  // start screen to return to, and must not use the fields left empty.
  alone.ButtonPanel = &panel;
  alone.ArrowButton();
  EXPECT_TRUE(panel.activeSelf());
}

TEST_F(Menu, LinksOpenTheirAddressSettings) {
  Open();
  // The store address is replaced with one known to the test, while the policy address stays as
  // the builder left it. The two entries must come in the order of the calls.
  menu->storeURL = "https://example.org/store";
  menu->RateButton();
  menu->VisitWeb();
  const auto& opened = engine::DeviceService::Instance().openedAddresses();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].requested, "https://example.org/store");
  EXPECT_EQ(opened[1].requested, menu->privacyPolicyURL);
}

// Device name and memory both count. At 4096 the Galaxy M31 gets 1 and the Pixel 2, but at 8192
// the same Galaxy gets 5 and at 3072 it gets 0. Going from 4096 to 6144 changes nothing for the
// Pixel.
TEST(QualityChoice, FollowsMemoryAndDeviceName) {
  EXPECT_EQ(QualitySetting::ChooseLevel(4096, "Galaxy M31"), 1);
  EXPECT_EQ(QualitySetting::ChooseLevel(4096, "Pixel"), 2);
  EXPECT_EQ(QualitySetting::ChooseLevel(8192, "Galaxy M31"), 5);
  EXPECT_EQ(QualitySetting::ChooseLevel(3072, "Galaxy M31"), 0);
  EXPECT_EQ(QualitySetting::ChooseLevel(6144, "Pixel"), 2);
}

class Quality : public testing::FlowWorld {
 protected:
  // Each call stands for one start of the game. The store is kept between calls, so the second
  // call finds what the first one wrote.
  void StartOnce() {
    world.SetBuildList({{"Q", [](engine::Scene&) { GameObject::Create("Q").AddComponent<QualitySetting>(); }}});
    world.LoadScene("Q");
    world.Frame();
  }
};

TEST_F(Quality, IsChosenOnlyOnTheFirstRun) {
  engine::DeviceService::Instance().settings().systemMemoryMB = 8192;
  StartOnce();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::Disable);
  EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 5);
  // This key marks the choice as made, and the second start below must respect it.
  EXPECT_EQ(PlayerPrefs::GetInt("QualityOnce"), 1);

  // The level is changed as a player might, and the memory is changed too. A second choice would
  // have to overwrite either the 3 in use or the stored 5.
  engine::QualitySettings::SetQualityLevel(3);
  engine::DeviceService::Instance().settings().systemMemoryMB = 2048;
  StartOnce();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 5);
}

class SmallMenu : public testing::FlowWorld {
 protected:
  // Both panels are hidden while the scene is built, so a visible one was opened by the controller
  // when it started. Each Open points controller at the new scene's component.
  void Open() {
    world.SetBuildList({{"MainMenu", [this](engine::Scene&) {
                           GameObject& root = GameObject::Create("Menu");
                           controller = &root.AddComponent<MainMenu>();
                           controller->dailog = &GameObject::Create("dailog");
                           controller->policy = &GameObject::Create("policy");
                           controller->dailog->SetActive(false);
                           controller->policy->SetActive(false);
                         }}});
    world.LoadScene("MainMenu");
    world.Frame();
  }
  MainMenu* controller = nullptr;
};

TEST_F(SmallMenu, PolicyOpensUntilAccepted) {
  Open();
  EXPECT_TRUE(controller->policy->activeSelf());
  controller->BtnDecline();
  // Declining leaves no key behind, not even a 0, so the next start asks again.
  EXPECT_FALSE(PlayerPrefs::HasKey("Policy"));
  Open();
  EXPECT_TRUE(controller->policy->activeSelf());
  controller->BtnAccept();
  EXPECT_EQ(PlayerPrefs::GetInt("Policy"), 1);
  Open();
  EXPECT_FALSE(controller->policy->activeSelf());
  EXPECT_FALSE(controller->isPress);
}

TEST_F(SmallMenu, HoldingBackOpensTheExitDialogOnceAndNoClosesIt) {
  // With the policy already accepted, its panel stays closed at the start and the back key meets
  // the plain menu.
  PlayerPrefs::SetInt("Policy", 1);
  Open();
  engine::InputSystem::Instance().InjectKeyDown(engine::KeyCode::Escape);
  // The key is held over five frames, and the dialog must still be open at the end of them.
  for (int i = 0; i < 5; ++i) world.Frame();
  EXPECT_TRUE(controller->dailog->activeSelf());
  EXPECT_TRUE(controller->isPress);
  controller->BtnPrivacyPolicy();  // guarded while the dialog is open
  EXPECT_FALSE(controller->policy->activeSelf());
  engine::InputSystem::Instance().InjectKeyUp(engine::KeyCode::Escape);
  // The release is taken in before No is pressed, so the closing is checked with no key held.
  world.Frame();
  controller->BtnNo();
  EXPECT_FALSE(controller->dailog->activeSelf());
  EXPECT_FALSE(controller->isPress);
}

// The tests here differ too much to share a setup, so each builds its own objects.
class Screens : public testing::FlowWorld {};

TEST_F(Screens, ModeSelectionHighlightsOnlyTheChosenMode) {
  GameObject& root = GameObject::Create("Modes");
  auto& modes = root.AddComponent<ModeSelection>();
  // Modes count from 1 and the list from 0, so BtnMode(2) shows outlines[1].
  for (int i = 0; i < 3; ++i) modes.outlines.push_back(&GameObject::Create("outline" + std::to_string(i)));
  modes.select = &GameObject::Create("select");
  // Switched off first, so that finding it on later proves that choosing a mode did it.
  modes.select->AddComponent<engine::Button>().interactable = false;
  modes.BtnMode(2);
  EXPECT_EQ(GameManager::Instance().mode, 2.0f);
  EXPECT_TRUE(modes.select->GetComponent<engine::Button>()->interactable);
  EXPECT_FALSE(modes.outlines[0]->activeSelf());
  EXPECT_TRUE(modes.outlines[1]->activeSelf());
  EXPECT_FALSE(modes.outlines[2]->activeSelf());
  modes.BtnMode(9);  // no outline for it: all hidden, nothing breaks
  // The mode is stored even when it has no outline; only the highlight goes away.
  EXPECT_EQ(GameManager::Instance().mode, 9.0f);
  EXPECT_FALSE(modes.outlines[1]->activeSelf());
}

TEST_F(Screens, LoadingSceneGoesToTheMainMenuAfterFourSecondsEvenFromAPause) {
  world.SetBuildList({{"Loading", [](engine::Scene&) { GameObject::Create("L").AddComponent<loadingscenescript>(); }},
                      {"MainMenu", [](engine::Scene&) { GameObject::Create("SceneRoot"); }}});
  // Set before the load, as if the scene were entered from a paused race. Unless the script
  // restores the scale, its four seconds would take 400 s of real time.
  engine::Time::timeScale = 0.01f;
  world.LoadScene("Loading");
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("banner", -1), 0);
  // With the frame above this stays short of four seconds, and the 0.4 s below goes past them.
  world.RunFor(3.8);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Loading");
  world.RunFor(0.4);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
}

}  // namespace
}  // namespace game

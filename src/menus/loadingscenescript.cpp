/*
 * Keeps the screen awake, stores 0 under "banner" and sets full time speed before a coroutine
 * counts down to loading "MainMenu".
 */
#include "menus/loadingscenescript.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/screen.h"
#include "platform/prefs/player_prefs.h"

namespace game {

const engine::ClassInfo& loadingscenescript::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<loadingscenescript>("loadingscenescript").Op("LoadAfterWait", &loadingscenescript::LoadAfterWait));
  return info;
}

void loadingscenescript::Start() {
  engine::Screen::sleepTimeout = engine::SleepTimeout::NeverSleep;
  engine::PlayerPrefs::SetInt("banner", 0);
  // The race may have left game time crawling under a pause.
  engine::Time::timeScale = 1.0f;
  // The wait counts game time, so the scale must be 1 by now: at 0.1, four seconds would take
  // forty.
  StartCoroutine(LoadAfterWait());
}

engine::Sequence loadingscenescript::LoadAfterWait() {
  co_await engine::Wait(kSeconds);
  engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace game

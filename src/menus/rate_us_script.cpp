/*
 * Runs the rating prompt from a countdown through to the player's answer. Start works the static
 * countdown and calls ShowRateUsPopUp, which checks its own conditions before it freezes game
 * time. Either button sets the time scale back to 1 and hides the popup, so any new way of closing
 * it must restore time as well.
 */
#include "menus/rate_us_script.h"

#include <algorithm>
#include <cctype>

#include "core/saved_prefs.h"
#include "menus/ad_offer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/static_fields.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/graphic.h"
#include "race/play.h"

namespace game {

RateUsScript* RateUsScript::instance = nullptr;
int RateUsScript::iterationCounter = 0;

namespace {
const bool kStaticsRegistered =
    engine::StaticFieldRegistry::Register("RateUsScript.iterationCounter", &RateUsScript::iterationCounter);

bool IsWebAddress(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}
}  // namespace

const engine::ClassInfo& RateUsScript::StaticClass() {
  (void)kStaticsRegistered;
  using T = RateUsScript;
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<T>("RateUsScript")
                                                      .Op("ShowRateUsPopUp", &T::ShowRateUsPopUp)
                                                      .Op("rateUsButton", &T::rateUsButton)
                                                      .Op("WillRateUsLaterButton", &T::WillRateUsLaterButton)
                                                      .Field("blackTexture", &T::blackTexture)
                                                      .Field("rateUsPopUp", &T::rateUsPopUp)
                                                      .Field("isCounterBased", &T::isCounterBased)
                                                      .Field("afterHowMuchIteration", &T::afterHowMuchIteration)
                                                      .Field("storeURL", &T::storeURL));
  return info;
}

void RateUsScript::Awake() { instance = this; }

void RateUsScript::OnDestroy() {
  // A newer instance may already have replaced this one, and its pointer must not be cleared.
  if (instance == this) instance = nullptr;
}

// With the default of 4, the first start finds 0, decrements to -1 and reloads 4. Starts two to
// four count down to 1, the fifth attempts the prompt and reloads 4, and the next attempt comes on
// the ninth. The countdown moves on even if the prompt declines to show.
void RateUsScript::Start() {
  if (!isCounterBased) return;
  if (iterationCounter == 1) ShowRateUsPopUp();
  if (--iterationCounter <= 0) iterationCounter = afterHowMuchIteration;
}

void RateUsScript::ShowRateUsPopUp() {
  // Returning before anything is changed matters here: pausing without a visible popup would leave
  // the player no button to resume with.
  if (engine::PlayerPrefs::GetInt("IsWeRated") != 0 || !ad_offer::NetworkReachable()) return;
  // As a raycast target, the image takes touches that would otherwise reach the UI behind it.
  if (blackTexture) blackTexture->raycastTarget = true;
  if (rateUsPopUp) rateUsPopUp->SetActive(true);
  engine::Time::timeScale = 0.0f;
}

// Borrows the click source of the race script, so it stays silent when there is no race script or
// the "Sounds" setting is off.
void RateUsScript::Click() {
  if (!SavedRules::IsOn("Sounds")) return;
  if (play::playScript && play::playScript->Clickss) play::playScript->Clickss->Play();
}

void RateUsScript::rateUsButton() {
  engine::Time::timeScale = 1.0f;
  Click();
  // Records the press itself, before the address is checked, so the prompt stops appearing whether
  // or not a page opens.
  engine::PlayerPrefs::SetInt("IsWeRated", 1);
  if (IsWebAddress(storeURL))
    engine::Application::OpenURL(storeURL);
  else
    engine::Debug::LogError("RateUsScript: the store page address is not an http or https address: " + storeURL);
  if (rateUsPopUp) rateUsPopUp->SetActive(false);
}

// Leaves "IsWeRated" untouched, so the prompt can return when the countdown next reaches 1.
void RateUsScript::WillRateUsLaterButton() {
  engine::Time::timeScale = 1.0f;
  Click();
  if (rateUsPopUp) rateUsPopUp->SetActive(false);
}

}  // namespace game

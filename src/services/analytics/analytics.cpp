/*
 * Turns game events into analytics SDK calls, packing the details of a design event into one
 * colon-separated id. Level events go through a shared helper that sends a progression event and a
 * design event together, while rewarded video outcomes go straight out as ad events. A number
 * inside a design id is spelled by NumberText, so a change to its rules also changes the ids that
 * are sent.
 */
#include "services/analytics/analytics.h"

#include <charconv>
#include <cmath>

#include "platform/sdk/analytics_sdk.h"

namespace game {

namespace {

engine::AnalyticsSdk& Sdk() { return engine::AnalyticsSdk::Instance(); }

// LogLevelStart(7), for example, sends a Start progression event carrying 7 and the design event
// "StartLevel:levelNumber:7".
void Level(engine::ProgressionStatus status, const char* category, int levelNo) {
  Sdk().AddProgressionEvent(status, "GamePlay", "Level", {}, levelNo);
  Analytics::LogEvent(category, "levelNumber", static_cast<float>(levelNo));
}

}  // namespace

std::string Analytics::NumberText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The bound keeps the cast to long long in range; larger whole numbers fall through to the
  // exponent handling below. NaN and the infinities must be gone before this point.
  if (value == std::trunc(value) && std::fabs(value) < 1e15f) {
    // Whole numbers are plain digits (and a negative zero reads as "-0").
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return std::to_string(static_cast<long long>(value));
  }
  char buf[32];
  // Without a precision argument to_chars writes the shortest text that reads back as the same
  // float.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, res.ptr);
  // Exponents read "E+15" / "E-05", as the platform writes them.
  if (auto e = s.find('e'); e != std::string::npos) {
    // For 0.00001f the text "1e-05" splits into mantissa "1", sign '-' and digits "05", and is
    // rejoined as "1E-05".
    std::string mantissa = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
      sign = exp[0];
      exp.erase(0, 1);
    }
    if (exp.size() < 2) exp.insert(0, 2 - exp.size(), '0');
    s = mantissa + "E" + sign + exp;
  }
  return s;
}

void Analytics::initialize(bool) { Sdk().Initialize(); }

void Analytics::LogScreen(const std::string& screenName) { Sdk().AddDesignEvent("screenName:" + screenName); }

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName, float value) {
  Sdk().AddDesignEvent(eventCategory + ":" + eventName + ":" + NumberText(value));
}

void Analytics::LogLevelStart(int levelNo) { Level(engine::ProgressionStatus::Start, "StartLevel", levelNo); }
void Analytics::LogLevelComplete(int levelNo) { Level(engine::ProgressionStatus::Complete, "LevelComplete", levelNo); }
void Analytics::LogLevelFail(int levelNo) { Level(engine::ProgressionStatus::Fail, "LevelFail", levelNo); }

void Analytics::rewardedVideoFailed(const std::string& scene, int value) {
  Sdk().AddAdEvent(engine::AnalyticsAdAction::FailedShow, engine::AnalyticsAdType::RewardedVideo, scene,
                   std::to_string(value));
}

void Analytics::rewardGivenToUser(const std::string& scene, int value) {
  Sdk().AddAdEvent(engine::AnalyticsAdAction::RewardReceived, engine::AnalyticsAdType::RewardedVideo, scene,
                   std::to_string(value));
}

void Analytics::GameOver() { Sdk().EndSession(); }

}  // namespace game

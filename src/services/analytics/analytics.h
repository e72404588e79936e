#pragma once
// The static facade through which game code reports screens, level progress and rewarded
// ad outcomes to the analytics SDK. Each call is a direct translation into SDK events.
#include <string>

namespace game {

struct Analytics {
  static void initialize(bool val);
  static void LogScreen(const std::string& screenName);
  static void LogEvent(const std::string& eventCategory, const std::string& eventName, float value);
  static void LogLevelStart(int levelNo);
  static void LogLevelComplete(int levelNo);
  static void LogLevelFail(int levelNo);
  static void rewardedVideoFailed(const std::string& scene, int value);
  static void rewardGivenToUser(const std::string& scene, int value);
  static void GameOver();

  // A number as it appears inside an event id: whole numbers as plain digits, others in
  // their shortest exact form.
  static std::string NumberText(float value);
};

}  // namespace game

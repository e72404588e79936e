#pragma once
// The game's settings store as game code calls it: integer, float and text values by
// case-sensitive key. Reads come from memory; every write is committed to disk before it
// returns. Backed by the PrefsStore made current by the program or the test.
#include <string>

namespace engine {

class PrefsStore;

struct PlayerPrefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // Writes to disk now.
  static void Save();

  // The store behind the calls; an in-memory one until a program or test sets its own.
  static PrefsStore& store();
  static void SetStore(PrefsStore* store);  // null: back to the in-memory default
};

}  // namespace engine

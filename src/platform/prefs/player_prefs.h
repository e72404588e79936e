#pragma once
// The game's settings store as game code calls it: integer, float and text values by
// case-sensitive key. Reads come from memory; every write is committed to disk before it
// returns. Backed by the PrefsStore made current by the program or the test.
#include <cstdint>
#include <string>
#include <utility>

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

  // Changes whenever a read may answer otherwise than before: any write, a store made,
  // closed or put behind these calls. Code that reads a key every frame keeps the answer
  // for as long as this stands still (see KeptIntPref).
  static uint64_t changeStamp();

  // The store behind the calls; an in-memory one until a program or test sets its own.
  static PrefsStore& store();
  static void SetStore(PrefsStore* store);  // null: back to the in-memory default
};

// One integer setting read through PlayerPrefs, kept between reads until the store tells
// of a change: for the settings game code asks for every frame.
class KeptIntPref {
 public:
  explicit KeptIntPref(std::string key, int defaultValue = 0) : key_(std::move(key)), default_(defaultValue) {}
  int Get() {
    const uint64_t now = PlayerPrefs::changeStamp();
    if (!known_ || now != stamp_) {
      value_ = PlayerPrefs::GetInt(key_, default_);
      stamp_ = now;
      known_ = true;
    }
    return value_;
  }

 private:
  std::string key_;
  int default_;
  int value_ = 0;
  uint64_t stamp_ = 0;
  bool known_ = false;
};

}  // namespace engine

#pragma once
// The persistent key/value store behind PlayerPrefs: integer, float and text values by
// case-sensitive key, in an SQLite file the process owns alone.
//
// Writes are rare and precious (coins, unlocked levels), so each one is committed and synced
// before it returns; reads are served from a map loaded at open, because game code reads some
// keys every frame. A file that cannot be read is never deleted: it is moved aside under a new
// name, reported, and the store goes on with defaults in a fresh file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefsValue = std::variant<int32_t, float, std::string>;

class PrefsStore {
 public:
  static constexpr const char* kFileName = "bikerace.db";
  static constexpr const char* kLockFileName = "bikerace.lock";

  struct OpenResult {
    std::unique_ptr<PrefsStore> store;  // null when the store could not be opened
    std::string error;                  // why, in a line the program can print
    explicit operator bool() const { return store != nullptr; }
  };

  // A store that keeps nothing after it is gone (tests, the default before a program
  // picks a directory). Its database() is a private in-memory SQLite database.
  static std::unique_ptr<PrefsStore> InMemory();

  // Opens (creating if needed) `dataDir`/bikerace.db and takes the data dir for this process.
  // Refused, with a message, when another store already owns the directory.
  static OpenResult Open(const std::filesystem::path& dataDir);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A read of a key that is absent or holds another type returns the default.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;

  // The value is visible to later reads at once. True when it is also safely on disk;
  // false (with a logged error) when the write failed, in which case Save() tries again.
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);

  // Writes to disk now: retries failed writes, then folds the write-ahead log into the file.
  bool Save();

  const std::map<std::string, PrefsValue>& values() const { return values_; }
  bool persistent() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file found at open was moved, if one was.
  const std::optional<std::filesystem::path>& keptAside() const { return keptAside_; }

  // The open database, for platform services that keep a table of their own in the same file.
  sqlite3* database() const { return db_; }

 private:
  PrefsStore() = default;
  bool Set(const std::string& key, PrefsValue value);
  bool Write(const std::string& key, const PrefsValue& value);
  // Opens file_ and checks it can serve; `damaged` tells a file that is there but unusable
  // (to be kept aside) from a failure that must leave the file alone.
  bool OpenFile(bool& damaged, std::string& error);
  int Prepare(std::string& error);  // SQLite result codes
  int Load(std::string& error);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  int lockFd_ = -1;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> keptAside_;
  std::map<std::string, PrefsValue> values_;
  std::set<std::string> unsaved_;  // keys whose last write did not reach the disk
};

}  // namespace engine

#pragma once
// The persistent key/value store behind PlayerPrefs: integer, float and text values by
// case-sensitive key, in an SQLite file the process owns alone.
//
// Writes are rare and precious (coins, unlocked levels), so each one is committed and synced
// before it returns; reads are served from a map loaded at open, because game code reads some
// keys every frame. A write that fails stays pending: it is retried with the next write, at
// every Save() (scene changes and exit), and the store says it cannot save until it can.
// A file SQLite reads and finds damaged is never deleted: it is moved aside under a new name,
// reported, and the store goes on with defaults in a fresh file. Anything else that stands in
// the way (permissions, a directory or a link in the file's place, a busy file) is an error
// that leaves the file as it is.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/prefs/data_dir_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefsValue = std::variant<int32_t, float, std::string>;

class PrefsStore {
 public:
  static constexpr const char* kFileName = "bikerace.db";
  static constexpr const char* kLockFileName = DataDirLock::kOwnerFileName;

  struct OpenResult {
    std::unique_ptr<PrefsStore> store;  // null when the store could not be opened
    std::string error;                  // why, in a line the program can print
    std::string notice;                 // a damaged file kept aside: for the player to see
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

  // The value is visible to later reads at once. True when it, and every change still
  // pending from earlier failed writes, is safely on disk; false (with a logged error) when
  // the write failed, in which case the change stays pending.
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);

  // Writes the pending changes; true when nothing is left pending.
  bool WritePending();
  // Writes to disk now: the pending changes, then the write-ahead log folded into the file.
  // False when either failed.
  bool Save();

  // Keys whose latest value is not on disk yet.
  size_t unsavedCount() const { return unsaved_.size(); }
  // Why changes are not reaching the disk, in a line for the player; empty while all are.
  const std::string& saveProblem() const { return saveProblem_; }
  // Told, in a line, when writes start failing and when they reach the disk again.
  void SetProblemListener(std::function<void(const std::string&)> listener) {
    problemListener_ = std::move(listener);
  }

  // Raised by every write to any store and whenever a store is made or closed: a value read
  // once may be kept for as long as this stands still (some keys are read every frame).
  static uint64_t changeStamp() { return changeStamp_; }

  const std::map<std::string, PrefsValue>& values() const { return values_; }
  bool persistent() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file found at open was moved, if one was.
  const std::optional<std::filesystem::path>& keptAside() const { return keptAside_; }

  // The open database, for platform services that keep a table of their own in the same file.
  sqlite3* database() const { return db_; }

 private:
  PrefsStore() { ++changeStamp_; }
  bool Set(const std::string& key, PrefsValue value);
  int Write(const std::string& key, const PrefsValue& value);  // SQLite result code
  // Opens file_ and checks it can serve; `damaged` tells a file that is there but unusable
  // (to be kept aside) from a failure that must leave the file alone.
  bool OpenFile(bool& damaged, std::string& error);
  int Prepare(std::string& error);  // SQLite result codes
  int Load(std::string& error);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  DataDirLock lock_;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> keptAside_;
  std::map<std::string, PrefsValue> values_;
  std::set<std::string> unsaved_;  // keys whose last write did not reach the disk
  std::string saveProblem_;
  std::function<void(const std::string&)> problemListener_;
  static inline uint64_t changeStamp_ = 0;
};

}  // namespace engine

#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/data_dir.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Row kinds match the PrefsValue alternatives.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

std::string SqliteMessage(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text.empty() ? sqlite3_errstr(code) : text;
}

// Only a file SQLite has read and found to be no database, or a damaged one, is set aside.
// Schema errors count too once the file has passed its check: it holds a table of another
// shape. Anything else (cannot open, permissions, busy, read-only, disk full, no shared
// memory for the log) is about the surroundings and leaves the file where it is.
bool IsDamage(int code, bool schemaStage) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
         (schemaStage && primary == SQLITE_ERROR);
}

// SQLite's text, with the system's reason for a failure of the file system ("Permission
// denied", "No space left on device").
std::string Describe(sqlite3* db, int code) {
  std::string text = SqliteMessage(db, code);
  const int primary = code & 0xff;
  const bool system = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM ||
                      primary == SQLITE_READONLY || primary == SQLITE_FULL;
  const int cause = db != nullptr && system ? sqlite3_system_errno(db) : 0;
  if (cause != 0) text += std::string(" (") + std::strerror(cause) + ")";
  return text;
}

bool Exec(sqlite3* db, const char* sql, int& code, std::string& error) {
  char* message = nullptr;
  code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code == SQLITE_OK) return true;
  error = message != nullptr ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  return false;
}

// Runs a pragma that answers with one text row and returns that text.
bool PragmaText(sqlite3* db, const char* sql, std::string& answer, int& code, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
      answer.clear();
      code = SQLITE_OK;
    }
  }
  if (code != SQLITE_OK) error = SqliteMessage(db, code);
  sqlite3_finalize(statement);
  return code == SQLITE_OK;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

bool Exists(const fs::path& path) {
  std::error_code code;
  return fs::exists(fs::symlink_status(path, code));
}

// Moves the file and its WAL companions to a name no file has yet; returns the new name.
std::optional<fs::path> KeepAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path aside = base;
  for (int attempt = 2; Exists(aside) || Exists(aside.string() + "-wal") ||
                        Exists(aside.string() + "-shm");
       ++attempt) {
    aside = base + "-" + std::to_string(attempt);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path from = file.string() + suffix;
    if (!Exists(from)) continue;
    std::error_code code;
    fs::rename(from, aside.string() + suffix, code);
    if (code) {
      error = "cannot move " + from.string() + " aside: " + code.message();
      return std::nullopt;
    }
  }
  return aside;
}

// The store opens its file and the log's companions only when each is a plain file or
// absent: a link would let writes land in some other file, and a directory or device in
// the file's place is no settings file to keep aside either.
bool CheckPlainFiles(const fs::path& file, std::string& error) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path path = file.string() + suffix;
    std::error_code code;
    const fs::file_status status = fs::symlink_status(path, code);
    if (code || status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) continue;
    const char* what = status.type() == fs::file_type::symlink     ? "a symbolic link"
                       : status.type() == fs::file_type::directory ? "a directory"
                                                                   : "not a plain file";
    error = path.string() + " is " + what +
            ", not a settings file; it is left as it is: move it away or pick another directory "
            "with --data-dir";
    return false;
  }
  return true;
}

// SQLite reads through a write-ahead log or shared-memory file it may not write, and only the
// first write would fail: a permission problem is told at open, naming the file, as it is for
// the settings file itself.
bool CheckLogWritable(const fs::path& file, std::string& error) {
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path path = file.string() + suffix;
    if (!Exists(path) || ::access(path.c_str(), R_OK | W_OK) == 0) continue;
    error = "cannot open settings file " + file.string() + ": " + path.string() + " cannot be written (" +
            std::strerror(errno) + "); the files are left as they are";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    // Without SQLite the map alone still serves every read and write of the run.
    Debug::LogError("settings store: cannot open an in-memory database: " +
                    SqliteMessage(store->db_, SQLITE_NOMEM));
    sqlite3_close(store->db_);
    store->db_ = nullptr;
    return store;
  }
  std::string error;
  int code = SQLITE_OK;
  if (!Exec(store->db_, kCreateTable, code, error) || store->Prepare(error) != SQLITE_OK) {
    Debug::LogError("settings store: " + error);
  }
  return store;
}

PrefsStore::OpenResult PrefsStore::Open(const fs::path& dataDir) {
  OpenResult result;
  if (!DataDir::Ensure(dataDir, result.error)) return result;
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  if (!store->lock_.Take(dataDir, result.error)) return result;
  store->file_ = dataDir / kFileName;
  if (!CheckPlainFiles(store->file_, result.error) || !CheckLogWritable(store->file_, result.error)) return result;

  bool damaged = false;
  std::string problem;
  if (store->OpenFile(damaged, problem)) {
    result.store = std::move(store);
    return result;
  }
  if (!damaged) {
    result.error = "cannot open settings file " + store->file_.string() + ": " + problem +
                   "; the file is left as it is";
    return result;
  }
  std::string moveError;
  std::optional<fs::path> aside = KeepAside(store->file_, moveError);
  if (!aside) {
    result.error = "settings file " + store->file_.string() + " is damaged (" + problem + ") and " +
                   moveError + "; it was left as it is";
    return result;
  }
  result.notice = "settings file " + store->file_.string() + " is damaged (" + problem + "); kept it as " +
                  aside->string() + " and starting with default settings";
  Debug::LogError(result.notice);
  store->keptAside_ = aside;
  std::string freshProblem;
  if (!store->OpenFile(damaged, freshProblem)) {
    result.error = "cannot create a new settings file " + store->file_.string() + ": " +
                   freshProblem;
    return result;
  }
  result.store = std::move(store);
  return result;
}

bool PrefsStore::OpenFile(bool& damaged, std::string& error) {
  damaged = false;
  const bool existed = Exists(file_) || Exists(file_.string() + "-wal");
  const bool hadLog = Exists(file_.string() + "-wal");
  const bool hadShm = Exists(file_.string() + "-shm");
  int code = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  bool ok = code == SQLITE_OK;
  if (!ok) error = Describe(db_, code);
  bool ownMessage = false;
  // SQLite quietly opens a file it may not write read-only: say so before anything is made.
  if (ok && sqlite3_db_readonly(db_, "main") == 1) {
    ok = false;
    ownMessage = true;
    code = SQLITE_READONLY;
    error = "the file is read-only";
  }
  int keepLog = 1;
  if (ok) {
    sqlite3_extended_result_codes(db_, 1);
    // Until the file proves usable, closing must not fold or delete a write-ahead log that
    // may hold the last good writes: it is to be kept aside as it was found.
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    sqlite3_busy_timeout(db_, 2000);
  }
  std::string answer;
  bool schemaStage = false;
  ok = ok && PragmaText(db_, "PRAGMA journal_mode=WAL", answer, code, error);
  if (ok && answer != "wal") {
    ok = false;
    ownMessage = true;
    code = SQLITE_CANTOPEN;
    error = "cannot use write-ahead logging here (journal mode " + answer + ")";
  }
  if (ok && sqlite3_db_readonly(db_, "main") == 1) {
    ok = false;
    ownMessage = true;
    code = SQLITE_READONLY;
    error = "the file is read-only";
  }
  ok = ok && Exec(db_, "PRAGMA synchronous=FULL", code, error);
  ok = ok && PragmaText(db_, "PRAGMA quick_check", answer, code, error);
  if (ok && answer != "ok") {
    ok = false;
    ownMessage = true;
    code = SQLITE_CORRUPT;
    error = "integrity check failed: " + answer;
  }
  schemaStage = ok;
  ok = ok && Exec(db_, kCreateTable, code, error);
  ok = ok && (code = Load(error)) == SQLITE_OK;
  ok = ok && (code = Prepare(error)) == SQLITE_OK;
  if (ok) {
    ownMessage = false;
    keepLog = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    return true;
  }
  if (ownMessage) {
    // The text above says it all.
  } else if (db_ != nullptr) {
    error = Describe(db_, code);
  }
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  values_.clear();
  ++changeStamp_;
  damaged = existed && IsDamage(code, schemaStage);
  // The directory stays as it was found: companions this attempt made hold nothing, since
  // nothing was written.
  std::error_code ignored;
  if (!hadLog) fs::remove(file_.string() + "-wal", ignored);
  if (!hadShm) fs::remove(file_.string() + "-shm", ignored);
  return false;
}

PrefsStore::~PrefsStore() {
  ++changeStamp_;
  // The last chance for changes that could not be written before.
  if (!unsaved_.empty()) WritePending();
  sqlite3_finalize(upsert_);
  // close_v2: another service's statements on this connection may still be alive.
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

int PrefsStore::Prepare(std::string& error) {
  int code = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (code != SQLITE_OK) error = SqliteMessage(db_, code);
  return code;
}

int PrefsStore::Load(std::string& error) {
  ++changeStamp_;
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(select);
    if (code != SQLITE_ROW) break;
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText != nullptr ? keyText : "",
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    const int kind = sqlite3_column_int(select, 1);
    const int type = sqlite3_column_type(select, 2);
    // A value of a type its kind cannot hold is left on disk and reads as the default: a
    // guess would be a value the player never had.
    auto ignore = [&](const char* why) {
      Debug::LogWarning("settings store: ignoring \"" + key + "\": " + why);
    };
    if (kind == kKindInt) {
      const sqlite3_int64 number = sqlite3_column_int64(select, 2);
      if (type != SQLITE_INTEGER) {
        ignore("the stored value is not a whole number");
      } else if (number < INT32_MIN || number > INT32_MAX) {
        ignore("the stored value is out of range");
      } else {
        values_[key] = static_cast<int32_t>(number);
      }
    } else if (kind == kKindFloat) {
      // SQLite keeps a NaN as NULL.
      if (type == SQLITE_NULL) {
        values_[key] = std::nanf("");
      } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
      } else {
        ignore("the stored value is not a number");
      }
    } else if (kind == kKindString) {
      if (type == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        values_[key] = std::string(text != nullptr ? text : "",
                                   static_cast<size_t>(sqlite3_column_bytes(select, 2)));
      } else {
        ignore("the stored value is not a text");
      }
    } else {
      ignore(("unknown kind " + std::to_string(kind)).c_str());
    }
  }
  if (code != SQLITE_DONE) error = SqliteMessage(db_, code);
  sqlite3_finalize(select);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const int32_t* value = std::get_if<int32_t>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

bool PrefsStore::SetInt(const std::string& key, int32_t value) { return Set(key, value); }
bool PrefsStore::SetFloat(const std::string& key, float value) { return Set(key, value); }
bool PrefsStore::SetString(const std::string& key, const std::string& value) {
  return Set(key, value);
}

bool PrefsStore::Set(const std::string& key, PrefsValue value) {
  values_[key] = std::move(value);
  ++changeStamp_;
  unsaved_.insert(key);
  return WritePending();
}

int PrefsStore::Write(const std::string& key, const PrefsValue& value) {
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  if (const int32_t* number = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*real));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  const int code = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool PrefsStore::WritePending() {
  if (unsaved_.empty()) return true;
  if (upsert_ == nullptr) {
    // The map-only in-memory store keeps everything it is given; a file store without its
    // statement keeps nothing.
    if (persistent()) return false;
    unsaved_.clear();
    return true;
  }
  // Every pending change in one transaction: one sync, and either all of them are on disk
  // or none is and all stay pending.
  int code = SQLITE_OK;
  std::string error;
  if (Exec(db_, "BEGIN IMMEDIATE", code, error)) {
    for (const std::string& key : unsaved_) {
      code = Write(key, values_.at(key));
      if (code != SQLITE_OK) break;
    }
    if (code == SQLITE_OK) Exec(db_, "COMMIT", code, error);
  }
  if (code == SQLITE_OK) {
    unsaved_.clear();
    if (!saveProblem_.empty()) {
      saveProblem_.clear();
      const std::string line = "the settings that could not be saved are now in " + file_.string();
      Debug::Log(line);
      if (problemListener_) problemListener_(line);
    }
    return true;
  }
  const std::string reason = Describe(db_, code);
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  std::string keys;
  for (const std::string& key : unsaved_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
  Debug::LogError("settings store: could not save " + keys + " to " + file_.string() + ": " + reason +
                  "; kept for this run and retried at the next write, scene change and exit");
  const bool first = saveProblem_.empty();
  saveProblem_ = "settings cannot be saved to " + file_.string() + ": " + reason;
  if (first && problemListener_) problemListener_(saveProblem_ + "; retrying at the next change");
  return false;
}

bool PrefsStore::Save() {
  bool ok = WritePending();
  if (!persistent() || db_ == nullptr) return ok;
  const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                             nullptr);
  if (code != SQLITE_OK) {
    // The changes are safe in the write-ahead log; only the folding waits for a later save.
    Debug::LogError("settings store: could not write " + file_.string() + " to disk: " +
                    SqliteMessage(db_, code));
    return false;
  }
  return ok;
}

}  // namespace engine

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

// Failures that show the file itself cannot serve: it is damaged, cannot be read, or holds
// a table not in the store's shape. Anything else (busy, read-only, disk full, no shared
// memory for the log) is about the surroundings and leaves the file where it is.
bool ImplicatesTheFile(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_ERROR || code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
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

// Takes the data dir for this process. The lock file holds the owner's process id so a
// refused second program can say who has it.
int AcquireLock(const fs::path& dir, std::string& error) {
  const fs::path lockPath = dir / PrefsStore::kLockFileName;
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open lock file " + lockPath.string() + ": " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    char owner[32] = {};
    ssize_t length = ::pread(fd, owner, sizeof owner - 1, 0);
    ::close(fd);
    if (cause == EWOULDBLOCK) {
      std::string who = length > 0 ? std::string(owner, static_cast<size_t>(length)) : "";
      while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
      error = "the data directory " + dir.string() + " is in use by another bikerace process" +
              (who.empty() ? std::string() : " (pid " + who + ")") +
              "; close it or pick another directory with --data-dir";
    } else {
      error = "cannot lock " + lockPath.string() + ": " + std::strerror(cause);
    }
    return -1;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // Only the refusal message of a second program needs this; the lock itself holds.
  }
  return fd;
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
  store->lockFd_ = AcquireLock(dataDir, result.error);
  if (store->lockFd_ < 0) return result;
  store->file_ = dataDir / kFileName;

  bool damaged = false;
  std::string problem;
  if (store->OpenFile(damaged, problem)) {
    result.store = std::move(store);
    return result;
  }
  if (!damaged) {
    result.error = "cannot open settings file " + store->file_.string() + ": " + problem;
    return result;
  }
  std::string moveError;
  std::optional<fs::path> aside = KeepAside(store->file_, moveError);
  if (!aside) {
    result.error = "settings file " + store->file_.string() + " is damaged or unreadable (" +
                   problem + ") and " + moveError + "; it was left as it is";
    return result;
  }
  Debug::LogError("settings file " + store->file_.string() + " is damaged or unreadable (" +
                  problem + "); kept it as " + aside->string() + " and starting with default settings");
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
  int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = code == SQLITE_OK;
  if (!ok) error = SqliteMessage(db_, code);
  int keepLog = 1;
  if (ok) {
    sqlite3_extended_result_codes(db_, 1);
    // Until the file proves usable, closing must not fold or delete a write-ahead log that
    // may hold the last good writes: it is to be kept aside as it was found.
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    sqlite3_busy_timeout(db_, 2000);
  }
  std::string answer;
  bool surroundingsAtFault = false;  // the file may be fine: never counted as damage
  ok = ok && PragmaText(db_, "PRAGMA journal_mode=WAL", answer, code, error);
  if (ok && answer != "wal") {
    ok = false;
    surroundingsAtFault = true;
    error = "cannot use write-ahead logging here (journal mode " + answer + ")";
  }
  if (ok && sqlite3_db_readonly(db_, "main") == 1) {
    ok = false;
    surroundingsAtFault = true;
    error = "the file is read-only";
  }
  ok = ok && Exec(db_, "PRAGMA synchronous=FULL", code, error);
  ok = ok && PragmaText(db_, "PRAGMA quick_check", answer, code, error);
  if (ok && answer != "ok") {
    ok = false;
    code = SQLITE_CORRUPT;
    error = "integrity check failed: " + answer;
  }
  ok = ok && Exec(db_, kCreateTable, code, error);
  ok = ok && (code = Load(error)) == SQLITE_OK;
  ok = ok && (code = Prepare(error)) == SQLITE_OK;
  if (ok) {
    keepLog = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    return true;
  }
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  values_.clear();
  damaged = existed && !surroundingsAtFault && ImplicatesTheFile(code);
  return false;
}

PrefsStore::~PrefsStore() {
  sqlite3_finalize(upsert_);
  // close_v2: another service's statements on this connection may still be alive.
  if (db_ != nullptr) sqlite3_close_v2(db_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

int PrefsStore::Prepare(std::string& error) {
  int code = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (code != SQLITE_OK) error = SqliteMessage(db_, code);
  return code;
}

int PrefsStore::Load(std::string& error) {
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(select);
    if (code != SQLITE_ROW) break;
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText != nullptr ? keyText : "",
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    const int kind = sqlite3_column_int(select, 1);
    if (kind == kKindInt) {
      const sqlite3_int64 number = sqlite3_column_int64(select, 2);
      if (number < INT32_MIN || number > INT32_MAX) {
        Debug::LogWarning("settings store: ignoring out-of-range value of \"" + key + "\"");
      } else {
        values_[key] = static_cast<int32_t>(number);
      }
    } else if (kind == kKindFloat) {
      // SQLite keeps a NaN as NULL.
      values_[key] = sqlite3_column_type(select, 2) == SQLITE_NULL
                         ? std::nanf("")
                         : static_cast<float>(sqlite3_column_double(select, 2));
    } else if (kind == kKindString) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      values_[key] = std::string(text != nullptr ? text : "",
                                 static_cast<size_t>(sqlite3_column_bytes(select, 2)));
    } else {
      Debug::LogWarning("settings store: ignoring \"" + key + "\" of unknown kind " +
                        std::to_string(kind));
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
  auto& slot = values_[key];
  slot = std::move(value);
  if (Write(key, slot)) {
    unsaved_.erase(key);
    return true;
  }
  unsaved_.insert(key);
  return false;
}

bool PrefsStore::Write(const std::string& key, const PrefsValue& value) {
  if (upsert_ == nullptr) return !persistent();  // map-only in-memory store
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
  if (code == SQLITE_DONE) return true;
  Debug::LogError("settings store: could not save \"" + key + "\" to " +
                  (persistent() ? file_.string() : std::string("memory")) + ": " +
                  SqliteMessage(db_, code) + "; it is kept for this run and retried on save");
  return false;
}

bool PrefsStore::Save() {
  bool ok = true;
  for (auto key = unsaved_.begin(); key != unsaved_.end();) {
    if (Write(*key, values_.at(*key))) {
      key = unsaved_.erase(key);
    } else {
      ok = false;
      ++key;
    }
  }
  if (!persistent() || db_ == nullptr) return ok;
  const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                             nullptr);
  if (code != SQLITE_OK) {
    Debug::LogError("settings store: could not write " + file_.string() + " to disk: " +
                    SqliteMessage(db_, code));
    return false;
  }
  return ok;
}

}  // namespace engine

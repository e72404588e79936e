/*
 * Keeps analytics events in a SQLite queue and moves them in batches to an in-memory list of
 * delivered events. The Add and session calls fill an AnalyticsEvent and pass it to Insert, which
 * stamps the session and time, stores the row and trims the queue. OnFrameEnd calls Deliver at
 * intervals, and a row must leave the table before it counts as delivered. All of the queue's work
 * uses statements prepared for one database, so st_ and db_ are replaced together, and a null st_
 * means no event can be stored. Events are accepted even when no session is open.
 */
#include "platform/sdk/analytics_sdk.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/device/device_service.h"

namespace engine {

namespace {

// AUTOINCREMENT keeps seq from being reused after delivered rows are deleted, so it stays a
// lasting order of events. The columns value and score may be NULL because not every event has
// them.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL, event_id TEXT NOT NULL, value REAL,"
    " status TEXT NOT NULL DEFAULT '', progression1 TEXT NOT NULL DEFAULT '',"
    " progression2 TEXT NOT NULL DEFAULT '', progression3 TEXT NOT NULL DEFAULT '', score INTEGER,"
    " ad_action TEXT NOT NULL DEFAULT '', ad_type TEXT NOT NULL DEFAULT '', ad_sdk TEXT NOT NULL DEFAULT '',"
    " ad_placement TEXT NOT NULL DEFAULT '', session INTEGER NOT NULL, realtime REAL NOT NULL)";
// Insert binds the fourteen placeholders by position, so the column order here and the indexes
// there must change together.
constexpr const char* kInsert =
    "INSERT INTO analytics_events (kind, event_id, value, status, progression1, progression2, progression3, score,"
    " ad_action, ad_type, ad_sdk, ad_placement, session, realtime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// ReadRow reads these columns by index; kSelectOldest must list them in the same order.
constexpr const char* kSelectAll =
    "SELECT seq, kind, event_id, value, status, progression1, progression2, progression3, score, ad_action, ad_type,"
    " ad_sdk, ad_placement, session, realtime FROM analytics_events ORDER BY seq";
constexpr const char* kSelectOldest =
    "SELECT seq, kind, event_id, value, status, progression1, progression2, progression3, score, ad_action, ad_type,"
    " ad_sdk, ad_placement, session, realtime FROM analytics_events ORDER BY seq LIMIT ?";
constexpr const char* kCount = "SELECT COUNT(*) FROM analytics_events WHERE event_id = ?";
constexpr const char* kDeleteAll = "DELETE FROM analytics_events";
constexpr const char* kDeleteUpTo = "DELETE FROM analytics_events WHERE seq <= ?";
// Deletes the oldest rows beyond the cap: 12 rows with a cap of 10 give LIMIT 2. The MAX matters
// because SQLite takes a negative LIMIT as no limit, so 8 rows, giving -2, would otherwise empty
// the table.
constexpr const char* kDropOverCap =
    "DELETE FROM analytics_events WHERE seq IN (SELECT seq FROM analytics_events ORDER BY seq"
    " LIMIT MAX(0, (SELECT COUNT(*) FROM analytics_events) - ?))";
// The last usage period is remembered apart from the events, which leave once delivered.
constexpr const char* kCreateMeta =
    "CREATE TABLE IF NOT EXISTS analytics_state (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// Each part is coalesced to 0 because SQLite's two-argument MAX returns NULL if either argument is
// NULL, as happens with an empty event table.
constexpr const char* kMaxSession =
    "SELECT MAX(COALESCE((SELECT MAX(session) FROM analytics_events), 0),"
    " COALESCE((SELECT value FROM analytics_state WHERE name = 'last session'), 0))";
// Keeps the larger number on conflict, so the stored period never goes back.
constexpr const char* kRememberSession =
    "INSERT INTO analytics_state(name, value) VALUES('last session', ?)"
    " ON CONFLICT(name) DO UPDATE SET value = MAX(value, excluded.value)";

// The text is fetched before its byte count, so the count refers to the UTF-8 form. NULL becomes
// an empty string, and using the length keeps embedded zero bytes.
std::string Text(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, col))) : "";
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
void BindText(sqlite3_stmt* s, int idx, const std::string& v) {
  sqlite3_bind_text(s, idx, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

AnalyticsEvent ReadRow(sqlite3_stmt* s) {
  AnalyticsEvent e;
  e.seq = sqlite3_column_int64(s, 0);
  e.kind = Text(s, 1);
  e.eventId = Text(s, 2);
  // A NULL leaves the optional empty, which keeps "no value" distinct from a stored 0.
  if (sqlite3_column_type(s, 3) != SQLITE_NULL) e.value = sqlite3_column_double(s, 3);
  e.status = Text(s, 4);
  e.progression1 = Text(s, 5);
  e.progression2 = Text(s, 6);
  e.progression3 = Text(s, 7);
  if (sqlite3_column_type(s, 8) != SQLITE_NULL) e.score = sqlite3_column_int(s, 8);
  e.adAction = Text(s, 9);
  e.adType = Text(s, 10);
  e.adSdkName = Text(s, 11);
  e.adPlacement = Text(s, 12);
  e.session = sqlite3_column_int64(s, 13);
  e.realtime = sqlite3_column_double(s, 14);
  return e;
}

// Whether the event table exists; nothing when the file cannot be read at all.
std::optional<bool> TableExists(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='analytics_events'", -1, &s,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return std::nullopt;
  }
  int rc = sqlite3_step(s);
  sqlite3_finalize(s);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::nullopt;
}

}  // namespace

// The prepared statements for one database. The array all lists them in the order of the sql array
// in Prepare, and a statement added to one must be added at the same place in the other.
struct AnalyticsSdk::Statements {
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* selectAll = nullptr;
  sqlite3_stmt* selectOldest = nullptr;
  sqlite3_stmt* count = nullptr;
  sqlite3_stmt* deleteAll = nullptr;
  sqlite3_stmt* deleteUpTo = nullptr;
  sqlite3_stmt* dropOverCap = nullptr;
  sqlite3_stmt* maxSession = nullptr;
  sqlite3_stmt* rememberSession = nullptr;

  // Holds addresses of this object's own members, so a copied Statements would still point at the
  // original's.
  sqlite3_stmt** all[9] = {&insert,     &selectAll,   &selectOldest, &count,          &deleteAll,
                           &deleteUpTo, &dropOverCap, &maxSession,   &rememberSession};
  void FinalizeAll() {
    for (sqlite3_stmt** s : all) {
      // Finalizing null does nothing, so a set that was only partly prepared can be released this
      // way too.
      sqlite3_finalize(*s);
      *s = nullptr;
    }
  }
};

const char* ProgressionStatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Start";
}

const char* AnalyticsAdActionName(AnalyticsAdAction a) {
  switch (a) {
    case AnalyticsAdAction::Clicked: return "Clicked";
    case AnalyticsAdAction::Show: return "Show";
    case AnalyticsAdAction::FailedShow: return "FailedShow";
    case AnalyticsAdAction::RewardReceived: return "RewardReceived";
    case AnalyticsAdAction::Request: return "Request";
    case AnalyticsAdAction::Loaded: return "Loaded";
  }
  return "Show";
}

const char* AnalyticsAdTypeName(AnalyticsAdType t) {
  switch (t) {
    case AnalyticsAdType::Video: return "Video";
    case AnalyticsAdType::RewardedVideo: return "RewardedVideo";
    case AnalyticsAdType::Playable: return "Playable";
    case AnalyticsAdType::Interstitial: return "Interstitial";
    case AnalyticsAdType::OfferWall: return "OfferWall";
    case AnalyticsAdType::Banner: return "Banner";
  }
  return "Video";
}

AnalyticsSdk& AnalyticsSdk::Instance() { return World::current().GetService<AnalyticsSdk>(); }

// Starts on a private in-memory database, so events can be queued before a database is supplied.
AnalyticsSdk::AnalyticsSdk() { SetDatabase(nullptr); }

// Statements go first because sqlite3_close refuses a connection that still has them. Only the
// in-memory database is closed here; one passed to SetDatabase remains the caller's to close.
AnalyticsSdk::~AnalyticsSdk() {
  Finalize();
  if (own_) sqlite3_close(own_);
}

void AnalyticsSdk::Finalize() {
  if (!st_) return;
  st_->FinalizeAll();
  delete st_;
  st_ = nullptr;
}

// Makes the tables and compiles every statement into a new set before touching the current one. On
// failure the set is discarded and st_ and db_ stay as they were.
bool AnalyticsSdk::Prepare(sqlite3* db) {
  char* err = nullptr;
  if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, &err) != SQLITE_OK ||
      sqlite3_exec(db, kCreateMeta, nullptr, nullptr, &err) != SQLITE_OK) {
    Debug::LogError(std::string("Analytics: the event table could not be made: ") + (err ? err : sqlite3_errmsg(db)));
    sqlite3_free(err);
    return false;
  }
  auto* st = new Statements;
  const char* sql[9] = {kInsert,     kSelectAll,   kSelectOldest, kCount,          kDeleteAll,
                        kDeleteUpTo, kDropOverCap, kMaxSession,   kRememberSession};
  bool ok = true;
  // Stops at the first failure; the statements not reached remain null.
  for (size_t i = 0; i < 9 && ok; ++i) ok = sqlite3_prepare_v2(db, sql[i], -1, st->all[i], nullptr) == SQLITE_OK;
  if (!ok) {
    Debug::LogError(std::string("Analytics: the event table cannot be used: ") + sqlite3_errmsg(db));
    st->FinalizeAll();
    delete st;
    return false;
  }
  Finalize();
  st_ = st;
  db_ = db;
  return true;
}

// Switches to db, or to the in-memory database when db is null or cannot be prepared. The result
// tells whether the requested kind is in use, so a fallback from a given database returns false.
bool AnalyticsSdk::SetDatabase(sqlite3* db) {
  if (db && Prepare(db)) {
    // Prepare has already finalized the statements that belonged to the in-memory database, so it
    // can now be closed.
    if (own_) {
      sqlite3_close(own_);
      own_ = nullptr;
    }
    return true;
  }
  if (!own_) {
    if (sqlite3_open_v2(":memory:", &own_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      Debug::LogError("Analytics: no in-memory database could be opened; events are not kept");
      // SQLite usually hands back a connection even when opening fails, and that must be closed as
      // well.
      sqlite3_close(own_);
      own_ = nullptr;
      // With st_ null, later calls return early instead of using statements of the former
      // database.
      Finalize();
      db_ = nullptr;
      return false;
    }
    Prepare(own_);
  } else if (db_ != own_) {
    Prepare(own_);
  }
  return db == nullptr;
}

void AnalyticsSdk::Insert(AnalyticsEvent e) {
  if (!st_) {
    Debug::LogError("Analytics: event " + e.eventId + " lost: no database");
    return;
  }
  // Warns once per object. session_ keeps its number after EndSession, so events sent between two
  // sessions do not warn and are filed under the one that ended.
  if (session_ == 0 && !warnedNotStarted_ && e.kind != "session start") {
    warnedNotStarted_ = true;
    Debug::LogWarning("Analytics: event " + e.eventId + " sent before the SDK was started; it is kept all the same");
  }
  sqlite3_stmt* s = st_->insert;
  sqlite3_reset(s);
  // A reset keeps the old bindings. Without this clearing, an event with no value or score would
  // be stored with the previous event's.
  sqlite3_clear_bindings(s);
  BindText(s, 1, e.kind);
  BindText(s, 2, e.eventId);
  if (e.value) sqlite3_bind_double(s, 3, *e.value);
  BindText(s, 4, e.status);
  BindText(s, 5, e.progression1);
  BindText(s, 6, e.progression2);
  BindText(s, 7, e.progression3);
  if (e.score) sqlite3_bind_int(s, 8, *e.score);
  BindText(s, 9, e.adAction);
  BindText(s, 10, e.adType);
  BindText(s, 11, e.adSdkName);
  BindText(s, 12, e.adPlacement);
  sqlite3_bind_int64(s, 13, session_);
  sqlite3_bind_double(s, 14, Time::realtimeSinceStartup);
  if (sqlite3_step(s) != SQLITE_DONE)
    Debug::LogError("Analytics: event " + e.eventId + " could not be stored: " + sqlite3_errmsg(db_));
  sqlite3_reset(s);
  DropOverCap();
}

// Runs after each insert, so the queue does not grow past kQueueCap while deletes succeed.
void AnalyticsSdk::DropOverCap() {
  sqlite3_stmt* s = st_->dropOverCap;
  sqlite3_reset(s);
  sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(kQueueCap));
  // sqlite3_changes gives the rows this DELETE removed, so a queue under the cap stays silent; the
  // warning is given once.
  if (sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db_) > 0 && !warnedFull_) {
    warnedFull_ = true;
    Debug::LogWarning("Analytics: " + std::to_string(kQueueCap) +
                      " events wait for delivery; the oldest are dropped to make room");
  }
  sqlite3_reset(s);
}

// Returns 0 when there is no database or no earlier period, which makes the first session number
// 1.
int64_t AnalyticsSdk::LastSession() {
  int64_t last = 0;
  if (!st_) return last;
  sqlite3_reset(st_->maxSession);
  if (sqlite3_step(st_->maxSession) == SQLITE_ROW) last = sqlite3_column_int64(st_->maxSession, 0);
  sqlite3_reset(st_->maxSession);
  return last;
}

void AnalyticsSdk::RememberSession() {
  if (!st_) return;
  sqlite3_stmt* s = st_->rememberSession;
  sqlite3_reset(s);
  sqlite3_bind_int64(s, 1, session_);
  if (sqlite3_step(s) != SQLITE_DONE)
    Debug::LogError(std::string("Analytics: the usage period could not be stored: ") + sqlite3_errmsg(db_));
  sqlite3_reset(s);
}

// Moves up to one batch of the oldest events out of the queue and returns how many left it. Being
// offline, a refusing collector, an empty queue or a failed delete all return 0 and leave the rows
// in place.
size_t AnalyticsSdk::Deliver() {
  if (!st_) return 0;
  if (DeviceService::Instance().reachability() == NetworkReachability::NotReachable) return 0;
  if (!delivery_.collectorAccepts) {
    Debug::LogWarning("Analytics: the collector refused a delivery; the events stay queued");
    return 0;
  }
  std::vector<AnalyticsEvent> batch;
  sqlite3_stmt* s = st_->selectOldest;
  sqlite3_reset(s);
  sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(delivery_.batch));
  while (sqlite3_step(s) == SQLITE_ROW) batch.push_back(ReadRow(s));
  sqlite3_reset(s);
  if (batch.empty()) return 0;
  // Only what left the queue counts as delivered: an event that could not be deleted is
  // sent again with the next batch, as a real collector's at-least-once delivery would.
  s = st_->deleteUpTo;
  sqlite3_reset(s);
  // The batch holds the lowest seq values in order, so deleting up to its last one removes exactly
  // that batch: after reading 4, 5 and 6, row 7 stays.
  sqlite3_bind_int64(s, 1, batch.back().seq);
  const bool removed = sqlite3_step(s) == SQLITE_DONE;
  sqlite3_reset(s);
  if (!removed) {
    Debug::LogError(std::string("Analytics: delivered events could not leave the queue: ") + sqlite3_errmsg(db_));
    return 0;
  }
  deliveredTotal_ += batch.size();
  for (auto& e : batch) delivered_.push_back(std::move(e));
  // Only the newest kQueueCap delivered events are kept for inspection, while deliveredTotal_ goes
  // on counting those dropped here.
  if (delivered_.size() > kQueueCap)
    delivered_.erase(delivered_.begin(), delivered_.begin() + static_cast<std::ptrdiff_t>(delivered_.size() - kQueueCap));
  return batch.size();
}

void AnalyticsSdk::OnFrameEnd() {
  if (Time::realtimeSinceStartup - lastDelivery_ < delivery_.intervalSeconds) return;
  // The time is noted before the attempt, so a delivery that fails also waits a full interval
  // before the next try.
  lastDelivery_ = Time::realtimeSinceStartup;
  Deliver();
}

// Opens a session; a repeated call while one is open does nothing.
void AnalyticsSdk::Initialize() {
  if (sessionOpen_) return;
  // Takes the larger of the number in memory and the stored one, so numbers rise even after a
  // change of database: 2 in memory and 5 stored give 6.
  session_ = std::max(session_, LastSession()) + 1;
  // Stored apart from the events because the session's rows may all be delivered and deleted
  // before the next start. The number must also be set before Insert, which stamps it on the row.
  RememberSession();
  sessionOpen_ = true;
  sessionStart_ = Time::realtimeSinceStartup;
  AnalyticsEvent e;
  e.kind = "session start";
  e.eventId = "session start";
  Insert(std::move(e));
}

void AnalyticsSdk::AddDesignEvent(std::string_view eventId) {
  AnalyticsEvent e;
  e.kind = "design";
  e.eventId = std::string(eventId);
  Insert(std::move(e));
}

void AnalyticsSdk::AddDesignEvent(std::string_view eventId, double value) {
  AnalyticsEvent e;
  e.kind = "design";
  e.eventId = std::string(eventId);
  e.value = value;
  Insert(std::move(e));
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2,
                                       std::string_view p3, std::optional<int> score) {
  AnalyticsEvent e;
  e.kind = "progression";
  e.status = ProgressionStatusName(status);
  e.progression1 = std::string(p1);
  e.progression2 = std::string(p2);
  e.progression3 = std::string(p3);
  // Empty second and third parts are left out of the id with their colons: Start with "world1" and
  // "level2" gives "Start:world1:level2", and with "world1" alone "Start:world1".
  e.eventId = e.status + ":" + e.progression1;
  if (!p2.empty()) e.eventId += ":" + e.progression2;
  if (!p3.empty()) e.eventId += ":" + e.progression3;
  e.score = score;
  Insert(std::move(e));
}

void AnalyticsSdk::AddAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view sdkName,
                              std::string_view placement) {
  AnalyticsEvent e;
  e.kind = "ad";
  e.adAction = AnalyticsAdActionName(action);
  e.adType = AnalyticsAdTypeName(type);
  e.adSdkName = std::string(sdkName);
  e.adPlacement = std::string(placement);
  // All four parts are always joined, so an empty placement leaves a trailing colon, as in
  // "Show:Banner:sdk:".
  e.eventId = e.adAction + ":" + e.adType + ":" + e.adSdkName + ":" + e.adPlacement;
  Insert(std::move(e));
}

void AnalyticsSdk::EndSession() {
  if (!sessionOpen_) {
    Debug::LogWarning("Analytics: end of usage period asked for while none is running");
    return;
  }
  AnalyticsEvent e;
  e.kind = "session end";
  e.eventId = "session end";
  // The closing event carries the session's length in seconds as its value.
  e.value = Time::realtimeSinceStartup - sessionStart_;
  Insert(std::move(e));
  sessionOpen_ = false;
}

// Delivered events come first because they left the queue oldest first. Those already trimmed from
// delivered_ are missing here.
std::vector<AnalyticsEvent> AnalyticsSdk::Events() const {
  std::vector<AnalyticsEvent> out = delivered_;
  for (auto& e : Queued()) out.push_back(std::move(e));
  return out;
}

std::vector<AnalyticsEvent> AnalyticsSdk::Queued() const {
  std::vector<AnalyticsEvent> out;
  if (!st_) return out;
  sqlite3_stmt* s = st_->selectAll;
  sqlite3_reset(s);
  while (sqlite3_step(s) == SQLITE_ROW) out.push_back(ReadRow(s));
  // Resetting ends the read; a statement left in mid-step could hold a lock on the database.
  sqlite3_reset(s);
  return out;
}

size_t AnalyticsSdk::Count(std::string_view eventId) const {
  if (!st_) return 0;
  sqlite3_stmt* s = st_->count;
  sqlite3_reset(s);
  // A string_view need not end in a zero byte, so the length is passed explicitly.
  sqlite3_bind_text(s, 1, eventId.data(), static_cast<int>(eventId.size()), SQLITE_TRANSIENT);
  size_t n = 0;
  if (sqlite3_step(s) == SQLITE_ROW) n = static_cast<size_t>(sqlite3_column_int64(s, 0));
  sqlite3_reset(s);
  // An event is either in the table or in delivered_, so adding the two counts it once.
  for (const auto& e : delivered_) n += e.eventId == eventId ? 1 : 0;
  return n;
}

// Empties both the queue and the delivered list, but leaves deliveredTotal_ and the remembered
// session number, so numbering does not restart.
void AnalyticsSdk::Clear() {
  delivered_.clear();
  if (!st_) return;
  sqlite3_reset(st_->deleteAll);
  if (sqlite3_step(st_->deleteAll) != SQLITE_DONE)
    Debug::LogError(std::string("Analytics: events could not be cleared: ") + sqlite3_errmsg(db_));
  sqlite3_reset(st_->deleteAll);
}

std::string AnalyticsSdk::ToJson(const AnalyticsEvent& e) {
  // The ordered type writes keys in the order they are set here. Absent optionals and empty texts
  // are omitted, while a value of 0 is written.
  nlohmann::ordered_json j;
  j["seq"] = e.seq;
  j["kind"] = e.kind;
  j["id"] = e.eventId;
  if (e.value) j["value"] = *e.value;
  if (!e.status.empty()) j["status"] = e.status;
  if (!e.progression1.empty()) j["progression1"] = e.progression1;
  if (!e.progression2.empty()) j["progression2"] = e.progression2;
  if (!e.progression3.empty()) j["progression3"] = e.progression3;
  if (e.score) j["score"] = *e.score;
  if (!e.adAction.empty()) j["adAction"] = e.adAction;
  if (!e.adType.empty()) j["adType"] = e.adType;
  if (!e.adSdkName.empty()) j["adSdkName"] = e.adSdkName;
  if (!e.adPlacement.empty()) j["adPlacement"] = e.adPlacement;
  j["session"] = e.session;
  j["time"] = e.realtime;
  // Replacement keeps an export readable even if a stored text is not valid UTF-8.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsSdk::ExportJsonLines(std::ostream& out) const {
  for (const auto& e : Queued()) out << ToJson(e) << '\n';
}

// Reads a given database directly, without an AnalyticsSdk object and without creating the table.
// A missing table counts as success with no lines, whereas an unreadable database is an error.
// Both error and count may be null.
bool AnalyticsSdk::ExportJsonLines(sqlite3* db, std::ostream& out, std::string* error, size_t* count) {
  if (count) *count = 0;
  if (!db) {
    if (error) *error = "no database to export from";
    return false;
  }
  std::optional<bool> exists = TableExists(db);
  if (!exists) {
    if (error) *error = std::string("the database cannot be read: ") + sqlite3_errmsg(db);
    return false;
  }
  if (!*exists) return true;  // no event was ever kept here
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, kSelectAll, -1, &s, nullptr) != SQLITE_OK) {
    if (error) *error = std::string("the analytics events cannot be read: ") + sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return false;
  }
  int rc;
  // Rows are written as they are read, so after a failure part-way the lines already in out remain
  // and count tells how many there are.
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    out << ToJson(ReadRow(s)) << '\n';
    if (count) ++*count;
  }
  bool ok = rc == SQLITE_DONE;
  // The message is taken before the statement is finalized, while it still describes the failed
  // step.
  if (!ok && error) *error = std::string("reading the analytics events failed: ") + sqlite3_errmsg(db);
  sqlite3_finalize(s);
  return ok;
}

}  // namespace engine

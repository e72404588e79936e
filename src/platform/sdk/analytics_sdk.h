#pragma once
// The analytics SDK: design, progression and ad events, start, and the end of a usage
// period. Events queue in order in a table of their own ("analytics_events") in the SQLite
// database it is given (the game's settings file), or in a private in-memory database when
// given none, and can be exported as JSON lines.
//
// As the real service does, the SDK delivers the queue to its collector in batches while the
// device is online, and a delivered event leaves the queue. The queue holds at most
// `kQueueCap` events: past that the oldest are dropped first, so a game that stays offline
// keeps a bounded table. Events delivered in this run stay readable in memory (Events,
// Count), so tests and scripts see everything the game sent.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

struct sqlite3;

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AnalyticsAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AnalyticsAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
const char* ProgressionStatusName(ProgressionStatus s);
const char* AnalyticsAdActionName(AnalyticsAdAction a);
const char* AnalyticsAdTypeName(AnalyticsAdType t);

struct AnalyticsEvent {
  int64_t seq = 0;
  std::string kind;     // "design", "progression", "ad", "session start", "session end"
  std::string eventId;  // design: the id as sent; progression: "Status:p1:p2[:p3]"; ad: "action:type:sdk:placement"
  std::optional<double> value;   // design number value; session end: its length in seconds
  std::string status;            // progression status
  std::string progression1, progression2, progression3;
  std::optional<int> score;
  std::string adAction, adType, adSdkName, adPlacement;
  int64_t session = 0;           // the usage period the event belongs to (0: sent before start)
  double realtime = 0;           // seconds since the program started
};

// How the simulated collector behaves; tests change it.
struct AnalyticsDelivery {
  double intervalSeconds = 10;  // real seconds between deliveries
  size_t batch = 100;           // events a delivery takes at most
  bool collectorAccepts = true; // false: the collector refuses, the events stay queued
};

class AnalyticsSdk : public Service {
 public:
  static constexpr size_t kQueueCap = 1000;

  static AnalyticsSdk& Instance();
  AnalyticsSdk();
  ~AnalyticsSdk() override;

  // Keeps events in this database (not closed here; it must outlive the SDK). Null: a
  // private in-memory database. False, with an error line, when the table cannot be made;
  // events then stay in the private database.
  bool SetDatabase(sqlite3* db);

  // Starts a usage period; a second start while one runs is ignored.
  void Initialize();
  bool initialized() const { return session_ > 0 && sessionOpen_; }
  void AddDesignEvent(std::string_view eventId);
  void AddDesignEvent(std::string_view eventId, double value);
  void AddProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2 = {},
                           std::string_view p3 = {}, std::optional<int> score = std::nullopt);
  void AddAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view sdkName, std::string_view placement);
  // Closes the current usage period (its length goes with the event).
  void EndSession();

  // Every event of this run (delivered or not) and those still queued from earlier runs.
  std::vector<AnalyticsEvent> Events() const;
  size_t Count(std::string_view eventId) const;  // events of any kind with that id
  // The events not yet delivered, oldest first.
  std::vector<AnalyticsEvent> Queued() const;
  void Clear();
  // The queued events.
  void ExportJsonLines(std::ostream& out) const;

  AnalyticsDelivery& delivery() { return delivery_; }
  // Sends the oldest queued events to the collector now; how many it took (0 offline or
  // refused).
  size_t Deliver();
  size_t deliveredCount() const { return deliveredTotal_; }
  // Delivers on its interval.
  void OnFrameEnd() override;

  // The export of a database file's queued events, for the program's "analytics export". A
  // database that never kept an event exports nothing; false with a message when the
  // events cannot be read. `count`, when given, receives the number exported.
  static bool ExportJsonLines(sqlite3* db, std::ostream& out, std::string* error = nullptr,
                              size_t* count = nullptr);
  static std::string ToJson(const AnalyticsEvent& e);

 private:
  void Insert(AnalyticsEvent e);
  void DropOverCap();
  int64_t LastSession();
  void RememberSession();
  bool Prepare(sqlite3* db);
  void Finalize();
  sqlite3* db_ = nullptr;
  sqlite3* own_ = nullptr;  // the private in-memory database
  struct Statements;
  Statements* st_ = nullptr;
  int64_t session_ = 0;
  bool sessionOpen_ = false;
  double sessionStart_ = 0;
  bool warnedNotStarted_ = false;
  bool warnedFull_ = false;
  AnalyticsDelivery delivery_;
  double lastDelivery_ = 0;
  size_t deliveredTotal_ = 0;
  std::vector<AnalyticsEvent> delivered_;  // this run's, oldest first, at most kQueueCap
};

}  // namespace engine

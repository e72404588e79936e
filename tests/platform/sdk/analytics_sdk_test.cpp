// The analytics SDK's event queue: order, persistence, sharing a database, delivery, its cap,
// export.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_service.h"
#include "platform/sdk/analytics_sdk.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the analytics queue against real SQLite files and, where no file is given, against the
// SDK's own private store. Tests that use the SDK build a World first and then take
// AnalyticsSdk::Instance(); a later run is played by ending that World, reopening the same file
// and building another. The database handed to SetDatabase stays owned by the temporary file
// class, so the World must end before the file is closed or reopened. The helpers below queue a
// fixed set of events, switch the network on or off and reduce events to their ids.
class TempDb {
 public:
  // The process id keeps test processes running side by side apart, and the counter keeps files
  // within one process apart: process 4242 gets analytics_4242_0.db, then analytics_4242_1.db.
  TempDb() : path_(fs::temp_directory_path() / ("analytics_" + std::to_string(::getpid()) + "_" +
                                                std::to_string(counter_++) + ".db")) {
    // A file left behind by an earlier process with the same id would bring old events into the
    // counts. Removing a file that does not exist is no error.
    fs::remove(path_);
  }
  ~TempDb() {
    Close();
    fs::remove(path_);
  }
  sqlite3* Open() {
    // Reopening ends the previous connection, so a pointer returned earlier must no longer be in
    // use by an SDK or a statement.
    Close();
    EXPECT_EQ(sqlite3_open(path_.c_str(), &db_), SQLITE_OK);
    return db_;
  }
  void Close() {
    if (db_) sqlite3_close(db_);
    // Clearing the pointer makes a second Close do nothing, which the destructor and Open both
    // rely on.
    db_ = nullptr;
  }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
  sqlite3* db_ = nullptr;
};

// Four events are sent but five are queued, because Initialize adds "session start" in front. The
// tests count on this number and order.
void SendSome(AnalyticsSdk& sdk) {
  sdk.Initialize();
  sdk.AddDesignEvent("screenName:play");
  sdk.AddProgressionEvent(ProgressionStatus::Fail, "GamePlay", "Level", {}, 0);
  sdk.AddDesignEvent("eventName", 50);
  sdk.AddAdEvent(AnalyticsAdAction::RewardReceived, AnalyticsAdType::RewardedVideo, "skip rewarded", "1");
}

TEST(AnalyticsSdk, KeepsEventsInOrderWithTheirFields) {
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  SendSome(sdk);
  auto events = sdk.Events();
  ASSERT_EQ(events.size(), 5u);
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.eventId);
  EXPECT_EQ(ids, (std::vector<std::string>{"session start", "screenName:play", "Fail:GamePlay:Level", "eventName",
                                           "RewardReceived:RewardedVideo:skip rewarded:1"}));
  // Sequence numbers must rise strictly, so two events sharing one would fail here. Gaps are
  // allowed.
  for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].seq, events[i - 1].seq);
  EXPECT_FALSE(events[1].value);
  // A score of 0 was really sent and must come back as 0, while the plain design event above has
  // no value at all.
  EXPECT_EQ(events[2].score, 0);
  EXPECT_EQ(events[3].value, 50.0);
  EXPECT_EQ(events[4].adSdkName, "skip rewarded");
  EXPECT_EQ(sdk.Count("screenName:play"), 1u);
  sdk.Clear();
  EXPECT_TRUE(sdk.Events().empty());
}

TEST(AnalyticsSdk, IdsAreStoredExactlyAsSent) {
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  // Each id tries a different hazard: the separator inside a name, quotes with SQL text, a zero
  // byte and multi-byte characters. The explicit length 8 keeps "byte" in the third, which would
  // otherwise end after "nul".
  const std::string odd[] = {"skip rewarded:skip rewarded:1", "quote'\"; DROP TABLE analytics_events; --",
                             std::string("nul\0byte", 8), "ünïcode:✓"};
  for (const auto& id : odd) sdk.AddDesignEvent(id);
  auto events = sdk.Events();
  ASSERT_EQ(events.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(events[i].eventId, odd[i]);
  // Counting looks the id up by its text, so the quotes must match literally here as well as when
  // stored.
  EXPECT_EQ(sdk.Count(odd[1]), 1u);
  // Sent before any start: kept, and said once.
  EXPECT_EQ(events[0].session, 0);
  EXPECT_EQ(LogSink::Instance().Count("sent before the SDK was started"), 1u);
}

TEST(AnalyticsSdk, EventsLiveInTheGivenDatabaseBesideOtherTables) {
  TempDb file;
  sqlite3* db = file.Open();
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v INTEGER); INSERT INTO prefs VALUES('Coins', 7);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    // This scope is the first run. It has to close before the file is reopened, since reopening
    // closes the connection the SDK was given.
    World world;
    auto& sdk = AnalyticsSdk::Instance();
    ASSERT_TRUE(sdk.SetDatabase(db));
    SendSome(sdk);
    sdk.EndSession();
  }
  db = file.Open();  // as a later run would
  {
    World world;
    auto& sdk = AnalyticsSdk::Instance();
    ASSERT_TRUE(sdk.SetDatabase(db));
    // The five events of the first run plus its "session end" make 6. This is read before
    // Initialize, which would add a seventh.
    EXPECT_EQ(sdk.Events().size(), 6u);
    sdk.Initialize();
    auto events = sdk.Events();
    EXPECT_EQ(events.front().session, 1);
    EXPECT_EQ(events.back().kind, "session start");
    EXPECT_EQ(events.back().session, 2);  // the next usage period, not a repeat of the first
  }
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM prefs WHERE k='Coins'", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 7);
  // SQLite refuses to close a connection that still has an unfinalized statement, so this comes
  // before the file's destructor.
  sqlite3_finalize(s);
}

TEST(AnalyticsSdk, ExportsOneJsonObjectALine) {
  TempDb file;
  sqlite3* db = file.Open();
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  sdk.SetDatabase(db);
  SendSome(sdk);
  std::ostringstream viaSdk, viaFile;
  sdk.ExportJsonLines(viaSdk);
  std::string error;
  ASSERT_TRUE(AnalyticsSdk::ExportJsonLines(db, viaFile, &error)) << error;
  // One export goes through the SDK and the other straight through the connection; both must give
  // the same bytes.
  EXPECT_EQ(viaSdk.str(), viaFile.str());

  std::istringstream in(viaFile.str());
  std::string line;
  std::vector<nlohmann::json> rows;
  while (std::getline(in, line)) rows.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1]["id"], "screenName:play");
  EXPECT_EQ(rows[1]["kind"], "design");
  // A missing value leaves its key out of the object, whereas the score of 0 below is still
  // written.
  EXPECT_FALSE(rows[1].contains("value"));
  EXPECT_EQ(rows[2]["status"], "Fail");
  EXPECT_EQ(rows[2]["score"], 0);
  EXPECT_EQ(rows[3]["value"], 50.0);
  EXPECT_EQ(rows[4]["adPlacement"], "1");
}

TEST(AnalyticsSdk, ExportOfAnEmptyOrDamagedFile) {
  TempDb fresh;
  std::ostringstream out;
  std::string error;
  // A new database has no event table yet. That counts as a successful export of nothing.
  EXPECT_TRUE(AnalyticsSdk::ExportJsonLines(fresh.Open(), out, &error));
  EXPECT_TRUE(out.str().empty());

  TempDb damaged;
  { std::ofstream(damaged.path()) << std::string(4096, 'x'); }
  // SQLite reads the file only when first needed, so opening these 4096 bytes of 'x' succeeds and
  // the damage shows in the export.
  EXPECT_FALSE(AnalyticsSdk::ExportJsonLines(damaged.Open(), out, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AnalyticsSdk::ExportJsonLines(nullptr, out, &error));
}

TEST(AnalyticsSdk, AnUnusableDatabaseFallsBackToThePrivateOne) {
  TempDb damaged;
  { std::ofstream(damaged.path()) << std::string(4096, 'x'); }
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  EXPECT_FALSE(sdk.SetDatabase(damaged.Open()));
  EXPECT_TRUE(LogSink::Instance().Contains("Analytics: the event table could not be made"));
  sdk.AddDesignEvent("kept");
  EXPECT_EQ(sdk.Count("kept"), 1u);
}

TEST(AnalyticsSdk, UsagePeriods) {
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  sdk.EndSession();
  EXPECT_TRUE(LogSink::Instance().Contains("while none is running"));
  sdk.Initialize();
  // Starting again while a period runs adds no second "session start", and the early EndSession
  // queued nothing either; otherwise there would be more than two events below.
  sdk.Initialize();
  world.RunFor(2);
  sdk.EndSession();
  auto events = sdk.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, "session end");
  // The end event carries the length of the period in seconds.
  EXPECT_NEAR(*events[1].value, 2.0, 0.05);
  EXPECT_FALSE(sdk.initialized());
}

// The override makes delivery independent of the network of the machine running the tests.
void SetOnline(bool online) {
  DeviceService::Instance().SetReachabilityOverride(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : NetworkReachability::NotReachable);
}

std::vector<std::string> Ids(const std::vector<AnalyticsEvent>& events) {
  std::vector<std::string> ids;
  for (const auto& e : events) ids.push_back(e.eventId);
  return ids;
}

TEST(AnalyticsSdk, DeliveredEventsLeaveTheQueueWhileOfflineAndRefusedOnesWait) {
  TempDb file;
  sqlite3* db = file.Open();
  {
    World world;
    auto& sdk = AnalyticsSdk::Instance();
    ASSERT_TRUE(sdk.SetDatabase(db));
    SetOnline(false);
    SendSome(sdk);
    sdk.delivery().batch = 3;
    EXPECT_EQ(sdk.Deliver(), 0u) << "nothing leaves while offline";
    SetOnline(true);
    sdk.delivery().collectorAccepts = false;
    EXPECT_EQ(sdk.Deliver(), 0u);
    EXPECT_TRUE(LogSink::Instance().Contains("the collector refused a delivery"));
    // A refused delivery takes nothing out of the queue, so all five can be tried again.
    EXPECT_EQ(sdk.Queued().size(), 5u);

    sdk.delivery().collectorAccepts = true;
    EXPECT_EQ(sdk.Deliver(), 3u) << "the oldest first, a batch at a time";
    EXPECT_EQ(Ids(sdk.Queued()), (std::vector<std::string>{"eventName", "RewardReceived:RewardedVideo:skip rewarded:1"}));
    EXPECT_EQ(sdk.Events().size(), 5u) << "this run's delivered events stay readable";
    EXPECT_EQ(sdk.Count("screenName:play"), 1u);
    std::ostringstream out;
    size_t exported = 0;
    ASSERT_TRUE(AnalyticsSdk::ExportJsonLines(db, out, nullptr, &exported));
    EXPECT_EQ(exported, 2u) << "the export shows what still waits";

    // On its interval, as the game runs.
    sdk.delivery().intervalSeconds = 1;
    // One interval of 1 s passes within 1.5 s, enough for the two events left, which fit in a
    // batch of 3. The total is then 3 + 2 = 5.
    world.RunFor(1.5f);
    EXPECT_TRUE(sdk.Queued().empty());
    EXPECT_EQ(sdk.deliveredCount(), 5u);
  }
  db = file.Open();  // a later run: the queue is empty, but usage periods go on counting
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  ASSERT_TRUE(sdk.SetDatabase(db));
  EXPECT_TRUE(sdk.Events().empty());
  sdk.Initialize();
  // The first run's events have left the queue, so the period number must be kept apart from them
  // to reach 2.
  EXPECT_EQ(sdk.Events().back().session, 2);
}

TEST(AnalyticsSdk, AFullQueueDropsItsOldestEventsAndSaysSoOnce) {
  World world;
  auto& sdk = AnalyticsSdk::Instance();
  // Staying offline keeps delivery from emptying the queue, so only the cap can remove events.
  SetOnline(false);
  const size_t sent = AnalyticsSdk::kQueueCap + 5;
  for (size_t i = 0; i < sent; ++i) sdk.AddDesignEvent(std::string("e").append(std::to_string(i)));
  world.RunFor(0.1f);
  const auto queued = sdk.Queued();
  ASSERT_EQ(queued.size(), AnalyticsSdk::kQueueCap);
  // Five more than the cap were sent, so e0 to e4 are gone and e5 is the oldest left.
  EXPECT_EQ(queued.front().eventId, "e5");
  EXPECT_EQ(queued.back().eventId, std::string("e").append(std::to_string(sent - 1)));
  EXPECT_EQ(LogSink::Instance().Count("the oldest are dropped"), 1u);
}

}  // namespace
}  // namespace engine

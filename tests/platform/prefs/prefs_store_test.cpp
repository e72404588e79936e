/*
 * Runs the settings store through its life on disk: typed reads, reopening, a killed process, a
 * second owner, damaged or busy files and failed writes. Most tests open a store in a temporary
 * directory, write, close it by scope or reset, and open it again to see what was kept. The close
 * matters, because an open store locks its directory and a second open is refused. Child processes
 * stand in for a crash and for a rival program, and the process-wide log sink is cleared before a
 * test that checks what was logged.
 */
#include "platform/prefs/prefs_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A failed open is recorded but does not stop the test, and the result is then null, so callers
// check it before use.
std::unique_ptr<PrefsStore> OpenOrFail(const fs::path& dir) {
  PrefsStore::OpenResult opened = PrefsStore::Open(dir);
  EXPECT_TRUE(opened) << opened.error;
  return std::move(opened.store);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs `body` in a child process and returns its exit status (or 128 + signal).
template <typename Body>
int InChild(Body body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    // A body that returns normally counts as status 0. _exit keeps the child from running the
    // parent's exit handlers and destructors.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Death by SIGKILL, signal 9, gives 128 + 9 = 137, which the small exit codes used in these
  // tests cannot be mistaken for.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(PrefsStore, TypedReadsKeysAndDefaults) {
  auto store = PrefsStore::InMemory();
  store->SetInt("Coins", 150);
  store->SetFloat("volume", 0.25f);
  store->SetString("name", "Rider");

  EXPECT_EQ(store->GetInt("Coins"), 150);
  EXPECT_EQ(store->GetInt("coins"), 0) << "keys are case-sensitive";
  EXPECT_EQ(store->GetInt("coins", 7), 7);
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_TRUE(store->HasKey("Coins"));
  EXPECT_FLOAT_EQ(store->GetFloat("volume"), 0.25f);
  EXPECT_EQ(store->GetString("name"), "Rider");
  EXPECT_EQ(store->GetString("missing", "x"), "x");

  // A read of another type's key gives the caller's default, not a conversion.
  EXPECT_EQ(store->GetInt("volume", -1), -1);
  EXPECT_EQ(store->GetInt("name", -2), -2);
  EXPECT_FLOAT_EQ(store->GetFloat("Coins", 3.5f), 3.5f);
  EXPECT_EQ(store->GetString("Coins", "none"), "none");

  // Storing another type under a key replaces the value.
  store->SetString("Coins", "many");
  // The integer 150 stored earlier is gone, not hidden behind the string: a read as an integer
  // gives the default.
  EXPECT_EQ(store->GetInt("Coins", -3), -3);
  EXPECT_EQ(store->GetString("Coins"), "many");
}

TEST(PrefsStore, ValuesSurviveReopening) {
  TempDir dir;
  // Comes back intact if keys are handed to SQLite as data; pasted into a statement, it would end
  // the string and drop the table.
  const std::string hostileKey = "x'); DROP TABLE prefs; --";
  // The length is given because the text contains a nul: built from the literal alone, the string
  // would stop there, at 25 bytes instead of 33.
  const std::string text("quote \" apostrophe ' nul \0 end \xC3\xA9", 33);
  {
    auto store = OpenOrFail(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->file(), dir.path() / "bikerace.db");
    EXPECT_TRUE(store->SetInt("levelAt", 5));
    // The two ends of the range would show any narrowing or sign change on the way to the file and
    // back.
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    store->SetFloat("half", 0.5f);
    store->SetFloat("nan", std::nanf(""));
    store->SetString("text", text);
    store->SetString("", "empty key");
    store->SetInt(hostileKey, 1);
    store->SetInt("levelAt", 6);  // the last write wins
  }
  // The scope above closed the first store and released the directory; otherwise this open would
  // be refused.
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("levelAt"), 6);
  EXPECT_EQ(store->GetInt("min"), INT32_MIN);
  EXPECT_EQ(store->GetInt("max"), INT32_MAX);
  EXPECT_EQ(store->GetFloat("half"), 0.5f);
  // The default of 1 is not a NaN, so a value lost on the way would fail here.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  EXPECT_EQ(store->GetString("text"), text);
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetInt(hostileKey), 1);
  // Nine writes but eight keys, since levelAt was written twice; the empty key counts as one.
  EXPECT_EQ(store->values().size(), 8u);
}

TEST(PrefsStore, WriteSurvivesProcessKilledRightAfterIt) {
  TempDir dir;
  int status = InChild([&] {
    auto opened = PrefsStore::Open(dir.path());
    // A distinct status, so that a failed open is not taken for the expected kill.
    if (!opened) _exit(2);
    opened.store->SetInt("Coins", 4242);
    opened.store->SetString("thatbike", "2");
    raise(SIGKILL);  // no destructor, no checkpoint, no close
  });
  ASSERT_EQ(status, 128 + SIGKILL);
  // InChild has waited for the child to die, and its hold on the directory ended with it, so this
  // open succeeds with no cleanup step.
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Coins"), 4242);
  EXPECT_EQ(store->GetString("thatbike"), "2");
}

TEST(PrefsStore, SecondOwnerOfTheDataDirIsRefused) {
  TempDir dir;
  auto first = OpenOrFail(dir.path());
  ASSERT_TRUE(first);

  // Another process: refused with a message it can print, and no crash.
  int status = InChild([&] {
    auto second = PrefsStore::Open(dir.path());
    // Status 1 means the second store opened, 3 means it was refused with a poor message, and 0 is
    // the wanted refusal.
    if (second) _exit(1);
    // The message must say the directory is in use, which one it is, and the process that holds
    // it; the parent of this child is the test, which owns the first store.
    const bool explained = second.error.find("in use") != std::string::npos &&
                           second.error.find(dir.path().string()) != std::string::npos &&
                           second.error.find(std::to_string(getppid())) != std::string::npos;
    _exit(explained ? 0 : 3);
  });
  EXPECT_EQ(status, 0);

  // A second store in this process is refused the same way.
  auto again = PrefsStore::Open(dir.path());
  EXPECT_FALSE(again);
  EXPECT_THAT(again.error, testing::HasSubstr("in use by another bikerace process"));

  // Deleting or replacing the owner's record does not free the directory.
  fs::remove(dir.path() / "bikerace.lock");
  EXPECT_FALSE(PrefsStore::Open(dir.path())) << "the lock is on the directory, not on a name in it";
  // A forged record naming another process must not change the outcome either.
  WriteFile(dir.path() / "bikerace.lock", "1\n");
  EXPECT_FALSE(PrefsStore::Open(dir.path()));

  // The owner still works after all the refused attempts and the loss of its record.
  first->SetInt("kept", 1);
  first.reset();
  auto reopened = OpenOrFail(dir.path());
  ASSERT_TRUE(reopened) << "the lock is released with the store";
  EXPECT_EQ(reopened->GetInt("kept"), 1);
}

// Makes a valid SQLite file whose "prefs" table is not in the store's shape.
void WriteForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // SQLite itself finds nothing wrong with this file; the table merely lacks the columns the store
  // works with, so an integrity check would not reveal the problem.
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('a');", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
}

// Each kind of damage must end the same way: the old bytes moved to a new name, one error in the
// log naming both paths, and an empty store that takes writes.
TEST(PrefsStore, DamagedFileIsKeptAsideAndReported) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& file) { WriteFile(file, std::string(5000, '\x5a') + "not a database"); }},
      {"a header with garbage after it",
       [](const fs::path& file) {
         // The explicit length of 16 takes in the nul that ends SQLite's header string. With 4080
         // more bytes the file is 4096 long, so it looks like a database until the rest of the
         // header is read.
         WriteFile(file, std::string("SQLite format 3\0", 16) + std::string(4080, '\xff'));
       }},
      {"a table of another shape", WriteForeignDatabase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path() / "bikerace.db";
    c.damage(file);
    // A log left beside the damaged file may hold the newest changes, so it has to move along and
    // keep its suffix to still match the file.
    WriteFile(file.string() + "-wal", "wal garbage");
    const std::string damagedBytes = ReadFile(file);
    LogSink::Instance().Clear();

    auto store = OpenOrFail(dir.path());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->keptAside().has_value());
    const fs::path aside = *store->keptAside();
    EXPECT_THAT(aside.filename().string(), testing::StartsWith("bikerace.db.damaged-"));
    EXPECT_EQ(ReadFile(aside), damagedBytes) << "the damaged file is kept as it was";
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "wal garbage");
    // Exactly one entry: the damage is reported once, without further noise from the recovery.
    ASSERT_EQ(LogSink::Instance().entries().size(), 1u);
    EXPECT_EQ(LogSink::Instance().entries()[0].level, LogLevel::Error);
    EXPECT_THAT(LogSink::Instance().entries()[0].text, testing::HasSubstr(file.string()));
    EXPECT_THAT(LogSink::Instance().entries()[0].text, testing::HasSubstr(aside.string()));

    // The game goes on with defaults in a fresh file that keeps its writes.
    EXPECT_TRUE(store->values().empty());
    EXPECT_TRUE(store->SetInt("Coins", 10));
    store.reset();
    auto reopened = OpenOrFail(dir.path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Coins"), 10);
    // The replacement is a normal store, so the next start has nothing to set aside.
    EXPECT_FALSE(reopened->keptAside().has_value());
  }
}

TEST(PrefsStore, AKeptAsideFileIsNeverOverwritten) {
  TempDir dir;
  const fs::path file = dir.path() / "bikerace.db";
  std::vector<fs::path> asides;
  for (const char* bytes : {"first damage", "second damage"}) {
    // On the second pass this overwrites the fresh file the first recovery made, so the same path
    // is damaged twice.
    WriteFile(file, std::string(bytes) + std::string(600, '#'));
    auto store = OpenOrFail(dir.path());
    ASSERT_TRUE(store && store->keptAside());
    asides.push_back(*store->keptAside());
  }
  // If the chosen names were equal, the second move would have replaced the first file, and its
  // bytes would be lost.
  ASSERT_NE(asides[0], asides[1]) << "both damages happen within the same second";
  EXPECT_THAT(ReadFile(asides[0]), testing::StartsWith("first damage"));
  EXPECT_THAT(ReadFile(asides[1]), testing::StartsWith("second damage"));
}

TEST(PrefsStore, GoodFileHeldByAnotherProgramIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir.path() / "bikerace.db";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The table has the shape the store expects, so the open transaction is the sole obstacle. An
  // exclusive one keeps other connections from reading the file as well as from writing it.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES('Coins', 0, 500);"
                         "BEGIN EXCLUSIVE;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto opened = PrefsStore::Open(dir.path());
  EXPECT_FALSE(opened) << "a busy file is not a damaged one";
  EXPECT_THAT(opened.error, testing::HasSubstr(file.string()));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Moving the file aside here would have pulled a good database out from under the program using
  // it.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::HasSubstr("damaged")));

  // Once the other program lets go, the same file opens and its value is there.
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Coins"), 500);
}

TEST(PrefsStore, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  // SQLite treats a file of zero bytes as a new, empty database, and the store must not report it
  // as damaged.
  WriteFile(dir.path() / "bikerace.db", "");
  LogSink::Instance().Clear();
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->keptAside());
  EXPECT_FALSE(LogSink::Instance().Contains("damaged"));
}

TEST(PrefsStore, SaveFoldsTheLogIntoTheFile) {
  TempDir dir;
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  store->SetInt("MY_REWARD_KEY", 300);
  const fs::path wal = dir.path() / "bikerace.db-wal";
  ASSERT_GT(fs::file_size(wal), 0u) << "writes go to the write-ahead log first";
  EXPECT_TRUE(store->Save());
  // Save does more than copy the log's contents across: it also cuts the log back to zero length.
  EXPECT_EQ(fs::file_size(wal), 0u);

  // The main file alone now holds the value.
  const fs::path copy = dir.path() / "copy.db";
  // Copied without its log, so a value found in the copy can only have come from the main file.
  fs::copy_file(dir.path() / "bikerace.db", copy);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'MY_REWARD_KEY'", -1, &select,
                     nullptr);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(select, 0), 300);
  sqlite3_finalize(select);
  sqlite3_close(db);
}

TEST(PrefsStore, FailedWriteStaysVisibleAndIsRetriedOnSave) {
  TempDir dir;
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  // Another connection holding the write lock makes the store's write fail (after its wait,
  // shortened here so the test stays quick).
  sqlite3_busy_timeout(store->database(), 20);
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "bikerace.db").c_str(), &blocker), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first write, so the store's next
  // write is certain to meet it.
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogSink::Instance().Clear();

  EXPECT_FALSE(store->SetInt("Coins", 99)) << "a write that did not reach the disk says so";
  // The value in memory is updated even though the write failed, so the running game does not fall
  // back to the old number.
  EXPECT_EQ(store->GetInt("Coins"), 99);
  EXPECT_TRUE(LogSink::Instance().Contains("could not save \"Coins\""));

  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  // No new value is set after the lock is released; Save has to write the pending one by itself.
  EXPECT_TRUE(store->Save());
  store.reset();
  auto reopened = OpenOrFail(dir.path());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetInt("Coins"), 99);
}

TEST(PrefsStore, OtherServicesKeepTablesInTheSameFile) {
  TempDir dir;
  {
    auto store = OpenOrFail(dir.path());
    ASSERT_TRUE(store && store->database());
    // Uses the store's own connection, as another service sharing the file would, so no second
    // connection competes for locks.
    ASSERT_EQ(sqlite3_exec(store->database(),
                           "CREATE TABLE events(id INTEGER PRIMARY KEY, body TEXT);"
                           "INSERT INTO events(body) VALUES('start');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    store->SetInt("Coins", 1);
  }
  auto store = OpenOrFail(dir.path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->keptAside()) << "a foreign table is not damage";
  EXPECT_EQ(store->GetInt("Coins"), 1);
  sqlite3_stmt* count = nullptr;
  // Counting the rows after a reopen shows that the store kept the other service's data and not
  // just an empty table.
  sqlite3_prepare_v2(store->database(), "SELECT count(*) FROM events", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 1);
  sqlite3_finalize(count);

  auto memory = PrefsStore::InMemory();
  EXPECT_NE(memory->database(), nullptr) << "services get a database in tests too";
  EXPECT_FALSE(memory->persistent());
}

TEST(PrefsStore, UnusableDataDirIsAnErrorNotACrash) {
  TempDir dir;
  const fs::path notADir = dir.path() / "plain-file";
  // A plain file stands where the directory should be, so nothing can be created inside it.
  WriteFile(notADir, "x");
  auto opened = PrefsStore::Open(notADir);
  EXPECT_FALSE(opened);
  EXPECT_THAT(opened.error, testing::HasSubstr(notADir.string()));
  EXPECT_TRUE(ReadFile(notADir) == "x") << "the file in the way is left alone";
}

}  // namespace
}  // namespace engine

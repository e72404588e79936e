// Writes that fail on the way to the disk: nothing written before is lost, every failure is
// told, and the changes reach the disk once it takes writes again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "platform/core/log.h"
#include "platform/prefs/fault_vfs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultVfs;
using testing_support::TempDir;

// What the file holds, read by a connection of its own through the system's file system.
std::map<std::string, int> OnDisk(const fs::path& file, std::string* check = nullptr) {
  std::map<std::string, int> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
      rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int(select, 1);
    sqlite3_finalize(select);
    if (check) {
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &select, nullptr);
      if (sqlite3_step(select) == SQLITE_ROW) *check = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      sqlite3_finalize(select);
    }
  }
  sqlite3_close(db);
  return rows;
}

TEST(PrefsStoreFaults, FailedWritesArePendingToldAndWrittenOnceTheDiskTakesThem) {
  struct Case {
    const char* what;
    void (*arm)(FaultVfs&);
  };
  const Case cases[] = {
      {"every 3rd write fails", [](FaultVfs& v) { v.FailEvery(3); }},
      {"every 7th write fails", [](FaultVfs& v) { v.FailEvery(7); }},
      {"the disk is full from the 6th write", [](FaultVfs& v) { v.FullFrom(6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FaultVfs vfs;
    PrefsStore::OpenResult opened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(opened) << opened.error;
    PrefsStore& store = *opened.store;
    std::vector<std::string> told;
    store.SetProblemListener([&](const std::string& line) { told.push_back(line); });
    LogSink::Instance().Clear();
    c.arm(vfs);

    std::map<std::string, int> confirmed;  // what each successful write put on disk
    int failed = 0;
    for (int i = 1; i <= 24; ++i) {
      std::string key = "Coins";
      if (i % 2 != 0) key = std::string("k").append(std::to_string(i));
      if (store.SetInt(key, i * 100)) {
        for (const auto& [k, v] : store.values()) confirmed[k] = std::get<int32_t>(v);
        EXPECT_EQ(store.unsavedCount(), 0u) << "a write that goes through takes the pending ones along";
        EXPECT_TRUE(store.saveProblem().empty());
      } else {
        ++failed;
        EXPECT_GT(store.unsavedCount(), 0u);
        EXPECT_THAT(store.saveProblem(), testing::HasSubstr(store.file().string()));
      }
      EXPECT_EQ(store.GetInt(key), i * 100) << "the game sees its own writes either way";
      // Never less on disk than the writes that were reported as saved.
      for (const auto& [k, v] : confirmed) EXPECT_EQ(OnDisk(store.file())[k], v) << k << " after write " << i;
    }
    ASSERT_GT(failed, 0);
    EXPECT_EQ(LogSink::Instance().Count("could not save"), static_cast<size_t>(failed)) << "each failure is logged";
    ASSERT_FALSE(told.empty()) << "the program hears that saving stopped";
    EXPECT_THAT(told.front(), testing::HasSubstr("cannot be saved"));

    vfs.Heal();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.unsavedCount(), 0u);
    std::string integrity;
    std::map<std::string, int> disk = OnDisk(store.file(), &integrity);
    EXPECT_EQ(integrity, "ok");
    for (const auto& [k, v] : store.values()) EXPECT_EQ(disk[k], std::get<int32_t>(v)) << k;
    EXPECT_THAT(told.back(), testing::HasSubstr("now in")) << "and that it works again";
  }
}

TEST(PrefsStoreFaults, ChangesStillPendingAtCloseAreTriedOnceMoreAndTheRestKept) {
  TempDir dir;
  {
    FaultVfs vfs;
    auto opened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(opened) << opened.error;
    ASSERT_TRUE(opened.store->SetInt("Coins", 200));
    vfs.FullFrom(1);
    EXPECT_FALSE(opened.store->SetInt("Coins", 400));
    EXPECT_FALSE(opened.store->Save());
    opened.store.reset();  // the close tries again and fails too
  }
  // A change pending when the store closes on a disk that takes it again is not lost.
  {
    FaultVfs vfs;
    auto reopened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(reopened) << reopened.error;
    EXPECT_EQ(reopened.store->GetInt("Coins"), 200) << "the last saved value, unharmed";
    vfs.FullFrom(1);
    EXPECT_FALSE(reopened.store->SetInt("Coins", 600));
    vfs.Heal();
    reopened.store.reset();
  }
  auto last = PrefsStore::Open(dir.path());
  ASSERT_TRUE(last) << last.error;
  EXPECT_EQ(last.store->GetInt("Coins"), 600);
}

}  // namespace
}  // namespace engine

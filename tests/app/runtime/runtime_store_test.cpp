/*
 * Opens the runtime on temporary data directories and checks what happens to stored data when
 * something goes wrong: an empty directory argument, a damaged database, a full disk, events left
 * undelivered. Each test captures stderr around the step that should speak, because the message is
 * part of what is promised, and then looks at the return value or reopens the store to see what
 * really reached the disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/runtime.h"
#include "platform/prefs/fault_vfs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"
#include "platform/sdk/analytics_sdk.h"

namespace app {
namespace {

using testing_support::FaultVfs;
using testing_support::TempDir;

// The echoed log is off, so text captured on stderr has to come from a direct message and not from
// the log.
RuntimeOptions InDir(const TempDir& dir) {
  RuntimeOptions ro;
  ro.dataDir = dir.path().string();
  ro.echoLog = false;
  return ro;
}

TEST(RuntimeStore, AnEmptyDataDirIsRefusedNotTheHomeStore) {
  RuntimeOptions ro;
  ro.dataDir = "";
  std::string error;
  EXPECT_EQ(Runtime::Open(ro, error), nullptr);
  EXPECT_THAT(error, testing::HasSubstr("--data-dir"));
  // Every registered command has to refuse the empty value itself with exit code 2. Commands that
  // take words of their own get plausible ones first, so that the complaint is about the directory
  // and not about a missing argument.
  for (const CommandInfo& command : Commands()) {
    const std::string name = command.name;
    Args args;
    if (name == "script") args = {"nothing.scn"};
    if (name == "run") args = {"--headless", "--autoplay"};
    if (name == "analytics") args = {"export"};
    if (name == "screenshot") args = {"--scene", "Garage", "--at", "1", "--out", "x.png"};
    args.insert(args.end(), {"--data-dir", ""});
    testing::internal::CaptureStderr();
    EXPECT_EQ(command.run(args), 2) << name;
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("'--data-dir' needs a value")) << name;
  }
}

TEST(RuntimeStore, ADamagedFileIsToldOnStderrWhateverTheLog) {
  TempDir dir;
  // 5000 bytes of 'x' stand where the database belongs. Opening still has to succeed, with the
  // damaged file kept under another name.
  std::ofstream(dir.path() / "bikerace.db") << std::string(5000, 'x');
  std::string error;
  testing::internal::CaptureStderr();
  auto rt = Runtime::Open(InDir(dir), error);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(rt, nullptr) << error;
  EXPECT_THAT(said, testing::HasSubstr("damaged"));
  EXPECT_THAT(said, testing::HasSubstr("kept it as"));
}

TEST(RuntimeStore, PendingChangesAreRetriedAtASceneChangeAndLostOnesFailTheRun) {
  // Declared before the runtime so that the directory and the file layer outlive it, even when an
  // assertion leaves the test early.
  TempDir dir;
  FaultVfs vfs;
  std::string error;
  auto rt = Runtime::Open(InDir(dir), error);
  ASSERT_NE(rt, nullptr) << error;
  engine::PrefsStore& store = rt->prefs();

  testing::internal::CaptureStderr();
  vfs.FullFrom(1);
  EXPECT_FALSE(store.SetInt("Coins", 400));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("cannot be saved")) << "said at once";
  vfs.Heal();
  // No second SetInt is made: the scene change alone has to write the pending 400.
  rt->world().LoadScene(0);
  rt->world().Frame();
  EXPECT_EQ(store.unsavedCount(), 0u) << "the scene change wrote it";
  EXPECT_FALSE(Runtime::SettingsLost());

  vfs.FullFrom(1);
  EXPECT_FALSE(store.SetInt("Coins", 600));
  testing::internal::CaptureStderr();
  // Closing is the last chance to write 600, and the disk is still full, so the value is lost.
  rt.reset();
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("could not be saved and are lost"));
  EXPECT_TRUE(Runtime::SettingsLost()) << "the program exits with a failure";
  vfs.Heal();

  // Read from disk after healing: 400 was written at the scene change, 600 never was.
  auto reopened = engine::PrefsStore::Open(dir.path());
  ASSERT_TRUE(reopened) << reopened.error;
  EXPECT_EQ(reopened.store->GetInt("Coins"), 400);
}

TEST(RuntimeStore, AnalyticsExportShowsTheUndeliveredEventsAndSaysSo) {
  TempDir dir;
  {
    // The inner scope closes the runtime before the export command opens the same directory.
    RuntimeOptions ro = InDir(dir);
    ro.offline = true;
    std::string error;
    auto rt = Runtime::Open(ro, error);
    ASSERT_NE(rt, nullptr) << error;
    auto& sdk = engine::AnalyticsSdk::Instance();
    sdk.AddDesignEvent("first");
    sdk.AddDesignEvent("second");
  }
  const CommandInfo* analytics = nullptr;
  for (const CommandInfo& command : Commands())
    if (std::string(command.name) == "analytics") analytics = &command;
  ASSERT_NE(analytics, nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(analytics->run({"export", "--data-dir", dir.path().string()}), 0);
  // Rows go to stdout and the remark about them to stderr, so the output can be piped on as it is.
  const std::string lines = testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  std::vector<std::string> rows;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 2u) << lines;
  EXPECT_THAT(rows[0], testing::HasSubstr("\"first\""));
  EXPECT_THAT(rows[1], testing::HasSubstr("\"second\""));
  EXPECT_THAT(said, testing::HasSubstr("2 events not yet delivered"));
}

}  // namespace
}  // namespace app

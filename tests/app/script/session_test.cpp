// `bikerace script` end to end: a fresh data dir and game state per file, a bad line stopping
// its file, and the exit status and closing line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script/script_cli.h"
#include "app/script/script_session.h"
#include "core/game_manager.h"
#include "platform/prefs/prefs_store.h"

using namespace app::script;

namespace {

class ScriptSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("bikerace-session-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  FileOutcome Source(const std::string& text, SessionOptions options = {}) {
    out.str("");
    return RunScriptSource("s.scn", text, options, out);
  }
  // Runs the command as main() would, with its printed lines.
  int Command(const app::Args& args, std::string& printed) {
    ::testing::internal::CaptureStdout();
    int rc = app::ScriptCommand(args);
    printed = ::testing::internal::GetCapturedStdout();
    return rc;
  }

  std::filesystem::path dir;
  std::ostringstream out;
};

}  // namespace

TEST_F(ScriptSessionTest, EachScriptStartsWithAFreshDataDirAndGameState) {
  FileOutcome first = Source(
      "prefs set Coins 500\nstatic set GameManager.currentLevel 6\ngame set game_over true\nprefs expect Coins 500\n");
  EXPECT_EQ(first.counts.passed, 1) << out.str();
  EXPECT_EQ(first.counts.failed, 0);
  game::GameManager::Instance().level_completed = true;

  FileOutcome second = Source(R"(prefs absent Coins
game expect currentLevel 0
static expect GameManager.currentLevel 0
game expect game_over false
game expect level_completed false
expect listener volume 1
)");
  EXPECT_EQ(second.counts.failed, 0) << out.str();
  EXPECT_EQ(second.counts.passed, 6);
  EXPECT_FALSE(second.unusable);
}

TEST_F(ScriptSessionTest, ABadLineStopsTheWholeFileBeforeAnyOfItRuns) {
  SessionOptions keep;
  keep.dataDir = (dir / "data").string();
  FileOutcome r = Source("prefs set Coins 5\nframes 2\n\nwait soon\nprefs set levelAt 3\n", keep);
  EXPECT_TRUE(r.unusable);
  EXPECT_EQ(r.counts.failed, 1);
  EXPECT_EQ(out.str(), "s.scn:4: 'soon' is not a number (wait SECONDS)\n");
  // A name the world does not know is caught before the run too.
  r = Source("prefs set Coins 5\nload Nowhere\n", keep);
  EXPECT_TRUE(r.unusable);
  EXPECT_EQ(out.str().rfind("s.scn:2: no scene 'Nowhere' in the build list; scenes: 0 \"Startup\"", 0), 0u) << out.str();

  auto store = engine::PrefsStore::Open(keep.dataDir.value());
  ASSERT_TRUE(store) << store.error;
  EXPECT_FALSE(store.store->HasKey("Coins"));  // nothing of either file ran
}

TEST_F(ScriptSessionTest, TheCommandPrintsFailuresAndTheTotalsAndExitsByTheWorstOutcome) {
  std::string good = Write("good.scn", "prefs set Coins 5\nprefs expect Coins 5\nexpect timescale 1\n");
  std::string wrong = Write("wrong.scn", "prefs set Coins 5\nprefs expect Coins 6  # wrong on purpose\n");
  std::string bad = Write("bad.scn", "frames 1\nexpect active\n");
  std::string printed;

  EXPECT_EQ(Command({good}, printed), 0);
  EXPECT_EQ(printed, "2 passed, 0 failed\n");

  EXPECT_EQ(Command({good, wrong}, printed), 1);
  EXPECT_NE(printed.find(wrong + ":2: prefs expect Coins 6: expected Coins = 6, found Coins = 5\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find(good + ": 2 passed, 0 failed\n"), std::string::npos);
  EXPECT_NE(printed.find(wrong + ": 0 passed, 1 failed\n"), std::string::npos);
  EXPECT_TRUE(printed.ends_with("\n2 passed, 1 failed\n")) << printed;

  EXPECT_EQ(Command({bad, good}, printed), 2);
  EXPECT_NE(printed.find(bad + ":2: too few words; the form is: expect active PATH true|false"), std::string::npos)
      << printed;
  EXPECT_TRUE(printed.ends_with("2 passed, 1 failed\n")) << printed;  // the good file still ran

  EXPECT_EQ(Command({(dir / "missing.scn").string()}, printed), 2);
  EXPECT_NE(printed.find("missing.scn: cannot read the script: no such file"), std::string::npos) << printed;
  EXPECT_EQ(Command({dir.string()}, printed), 2);
  EXPECT_NE(printed.find("not a regular file"), std::string::npos);
  EXPECT_EQ(Command({}, printed), 2);
  EXPECT_EQ(Command({"--frames", good}, printed), 2);
}

// The back key leaves the grid while the click is under way: the scene the clicked object
// lived in is gone after the click's first frame, and the click still reports cleanly (under
// the sanitizers this once read freed memory).
TEST_F(ScriptSessionTest, AClickWhoseFirstFrameLeavesTheSceneReadsNothingOfIt) {
  FileOutcome r = Source("load menu\nkey Escape down\nclick \"LevelGrid/L7/l7\"\n");
  EXPECT_FALSE(r.unusable);
  EXPECT_EQ(r.counts.failed, 1) << out.str();
  EXPECT_NE(out.str().find("s.scn:3: click \"LevelGrid/L7/l7\": the pointer at its screen point landed on 'LevelGrid/L7'"),
            std::string::npos)
      << out.str();
}

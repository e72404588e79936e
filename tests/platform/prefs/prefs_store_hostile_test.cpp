// The settings store against what a hostile or unlucky disk holds in its place: each case is
// a clear refusal that leaves every file as it was, or a recovery that keeps what it could
// not use. Never a crash, never a silent loss.
#include <fcntl.h>
#include <grp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, with no error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A healthy store file holding Coins = 700, folded into the main file.
void GoodStore(const fs::path& dir) {
  auto opened = PrefsStore::Open(dir);
  ASSERT_TRUE(opened) << opened.error;
  opened.store->SetInt("Coins", 700);
  // A second key, which later cases overwrite with a value of the wrong type while Coins stays
  // good.
  opened.store->SetInt("levelAt", 9);
  opened.store->Save();
}

// The files a game killed right after a write leaves: Coins = 900 only in the write-ahead log.
void CrashedWithALog(const fs::path& dir) {
  // The crash is staged in a directory of its own, and the files are then copied out as a killed
  // process would have left them.
  TempDir live;
  GoodStore(live.path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((live.path() / "bikerace.db").c_str(), &db), SQLITE_OK);
  // Without automatic checkpoints the update stays in the log, while the main file still says 700.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 900 WHERE key = 'Coins'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Copied while the connection is open: closing the last connection would fold the log into the
  // main file and delete it.
  for (const char* name : {"bikerace.db", "bikerace.db-wal", "bikerace.db-shm"})
    fs::copy_file(live.path() / name, dir / name);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(dir / "bikerace.db-wal"), 0u);
}

// Every name in the directory with what it holds (a link's target, a file's bytes, its mode).
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat info {};
    // lstat describes a link itself; stat would follow it and report the target.
    lstat(entry.path().c_str(), &info);
    std::string what = std::to_string(info.st_mode) + ":";
    // Pipes and directories add their mode and nothing more, since opening a pipe for reading
    // would block. File contents are compared by hash.
    if (S_ISLNK(info.st_mode)) what += "link " + fs::read_symlink(entry.path()).string();
    else if (S_ISREG(info.st_mode)) what += std::to_string(std::hash<std::string>{}(ReadFile(entry.path())));
    out[entry.path().filename().string()] = what;
  }
  return out;
}

// Plain values rather than the store itself, so that a result can be sent from a child process as
// text. A refused open leaves coins at -1 and wrote at false.
struct Opened {
  bool ok = false;
  std::string error;
  std::string notice;
  int coins = -1;
  bool wrote = false;   // a write reached the disk
  std::string problem;  // what the store said when it did not
};

// Opens the store as a user that file modes apply to: when the tests run as root, in a child
// process that has become "nobody" and owns the directory.
Opened OpenAsAUser(const fs::path& dir) {
  // Used directly or in the child. The store is closed when the lambda returns, so the caller then
  // inspects the directory as a finished run leaves it.
  auto open = [&] {
    Opened r;
    auto opened = PrefsStore::Open(dir);
    r.ok = static_cast<bool>(opened);
    r.error = opened.error;
    r.notice = opened.notice;
    if (r.ok) {
      r.coins = opened.store->GetInt("Coins", -1);
      // Writes back the value just read, which tests writing without changing Coins. Where the key
      // was absent this stores -1.
      r.wrote = opened.store->SetInt("Coins", r.coins);
      r.problem = opened.store->saveProblem();
    }
    return r;
  };
  // An ordinary user is already bound by file modes. Root would pass the permission checks, and
  // the read-only cases would open instead of being refused.
  if (geteuid() != 0) return open();
  constexpr uid_t kNobody = 65534;
  // lchown changes a link's own owner and leaves its target alone.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) lchown(entry.path().c_str(), kNobody, kNobody);
  lchown(dir.c_str(), kNobody, kNobody);
  int channel[2];
  if (pipe(channel) != 0) return {};
  // Giving up root cannot be undone in the same process, so a child does it and the parent stays
  // able to run the remaining cases.
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The user id goes last, because once it is dropped the process may no longer change its
    // groups.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    Opened r = open();
    // Six fields, each ended by a newline: an open store with 700 coins and nothing to say sends
    // "1", "700", "", "", "1", "". A newline inside a message would shift the fields after it.
    const std::string message = std::string(r.ok ? "1" : "0") + "\n" + std::to_string(r.coins) + "\n" + r.error +
                                "\n" + r.notice + "\n" + (r.wrote ? "1" : "0") + "\n" + r.problem + "\n";
    if (write(channel[1], message.data(), message.size()) < 0) _exit(4);
    // _exit skips the exit handlers and the test runner's shutdown, which belong to the parent.
    _exit(0);
  }
  // The parent's copy of the write end must be closed, or the read loop below would never see the
  // end of the data.
  close(channel[1]);
  std::string message;
  char buffer[512];
  // The pipe is drained before waiting for the child; the other way round, a message larger than
  // the pipe's buffer would leave both waiting.
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not run as nobody";
  Opened r;
  std::vector<std::string> lines;
  // Splitting on the closing newline keeps empty fields, so an empty error still takes up its
  // place in the list.
  for (size_t at = 0, end; (end = message.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(message.substr(at, end - at));
  // A child that stopped early sent too little to parse; the default result counts as not opened.
  if (lines.size() < 6) return r;
  r.ok = lines[0] == "1";
  r.coins = std::stoi(lines[1]);
  r.error = lines[2];
  r.notice = lines[3];
  r.wrote = lines[4] == "1";
  r.problem = lines[5];
  return r;
}

// Each row prepares a directory, takes a snapshot, opens the store as an ordinary user and
// compares the result with the snapshot. A refusal must leave the entries unchanged apart from the
// lock file, and a recovery must leave the unusable file under a new name with the same mode and
// bytes.
TEST(PrefsStoreHostile, EachCaseIsARefusalThatTouchesNothingOrARecoveryThatKeepsEverything) {
  enum class Outcome { Refused, KeptAside, Opens };
  struct Case {
    const char* what;
    void (*prepare)(const fs::path& dir);
    Outcome outcome;
    const char* says;  // in the error (refused) or the notice (kept aside)
    int coins;         // what "Coins" reads once open (-1: absent)
  };
  // The coins value of a refused row is not checked, so its 0 has no meaning.
  const Case cases[] = {
      {"a truncated file",
       [](const fs::path& dir) {
         GoodStore(dir);
         // 4196 bytes cannot be a whole number of pages, as SQLite page sizes are powers of two
         // from 512 up, so the file ends inside a page.
         fs::resize_file(dir / "bikerace.db", 4096 + 100);
       },
       Outcome::KeptAside, "kept it as", -1},
      {"garbage", [](const fs::path& dir) { WriteFile(dir / "bikerace.db", std::string(9000, 'G')); },
       Outcome::KeptAside, "kept it as", -1},
      {"a directory in its place", [](const fs::path& dir) { fs::create_directory(dir / "bikerace.db"); },
       Outcome::Refused, "is a directory", 0},
      {"a pipe in its place", [](const fs::path& dir) { mkfifo((dir / "bikerace.db").c_str(), 0600); },
       Outcome::Refused, "not a plain file", 0},
      {"a read-only file",
       [](const fs::path& dir) {
         GoodStore(dir);
         fs::permissions(dir / "bikerace.db", fs::perms::owner_read);
       },
       Outcome::Refused, "read-only", 0},
      {"a directory that cannot be written",
       [](const fs::path& dir) {
         GoodStore(dir);
         // The directory can still be listed and entered, but no file can be created in it,
         // although the database file itself is intact.
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       },
       Outcome::Refused, "bikerace.db", 0},
      {"a write-ahead log that cannot be written",
       [](const fs::path& dir) {
         // This starts from a log that holds data, so ignoring the log would lose the 900 coins.
         CrashedWithALog(dir);
         fs::permissions(dir / "bikerace.db-wal", fs::perms::owner_read);
       },
       Outcome::Refused, "bikerace.db-wal cannot be written", 0},
      {"a shared-memory file that cannot be written",
       [](const fs::path& dir) {
         CrashedWithALog(dir);
         fs::permissions(dir / "bikerace.db-shm", fs::perms::owner_read);
       },
       Outcome::Refused, "bikerace.db-shm cannot be written", 0},
      {"a file of mode 000",
       [](const fs::path& dir) {
         GoodStore(dir);
         fs::permissions(dir / "bikerace.db", fs::perms::none);
       },
       Outcome::Refused, "Permission denied", 0},
      {"a linked lock file",
       [](const fs::path& dir) {
         GoodStore(dir);
         WriteFile(dir / "victim.txt", "precious");
         // The earlier run left a real lock file, which has to go before a link can take its name.
         fs::remove(dir / "bikerace.lock");
         fs::create_symlink(dir / "victim.txt", dir / "bikerace.lock");
       },
       Outcome::Opens, "", 700},
      {"a linked database",
       [](const fs::path& dir) {
         fs::create_directory(dir / "elsewhere");
         // The target is a healthy store, so the link itself is the one reason left to refuse it.
         GoodStore(dir / "elsewhere");
         fs::create_symlink(dir / "elsewhere" / "bikerace.db", dir / "bikerace.db");
       },
       Outcome::Refused, "symbolic link", 0},
      {"a linked write-ahead log",
       [](const fs::path& dir) {
         GoodStore(dir);
         WriteFile(dir / "victim.txt", "precious");
         fs::create_symlink(dir / "victim.txt", dir / "bikerace.db-wal");
       },
       Outcome::Refused, "symbolic link", 0},
      {"values of the wrong types",
       [](const fs::path& dir) {
         GoodStore(dir);
         // Text under a kind that holds integers elsewhere, and a blob under another key; the
         // Coins row is untouched and still reads 700.
         Sql(dir / "bikerace.db",
             "INSERT OR REPLACE INTO prefs VALUES('levelAt', 0, 'nine');"
             "INSERT INTO prefs VALUES('name', 2, x'00ff');");
       },
       Outcome::Opens, "", 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.prepare(dir.path());
    // Owners are not part of a snapshot, so the ownership change made in OpenAsAUser does not show
    // up as a difference.
    const auto before = Snapshot(dir.path());
    const std::string victim = fs::exists(dir.path() / "victim.txt") ? ReadFile(dir.path() / "victim.txt") : "";
    LogSink::Instance().Clear();

    const Opened r = OpenAsAUser(dir.path());
    // Full rights are given back before the checks, so that the directory can be listed and its
    // contents removed even after the case that made it read-only.
    fs::permissions(dir.path(), fs::perms::owner_all);
    switch (c.outcome) {
      case Outcome::Refused:
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.error, testing::HasSubstr(c.says));
        // Calling the file damaged would mislead the player, since the trouble is access or file
        // type and not content.
        EXPECT_THAT(r.error, testing::Not(testing::HasSubstr("damaged")));
        {
          auto after = Snapshot(dir.path());
          after.erase("bikerace.lock");  // the owner's record is the store's own file
          auto expected = before;
          expected.erase("bikerace.lock");
          EXPECT_EQ(after, expected) << "a refusal changes nothing";
        }
        break;
      case Outcome::KeptAside: {
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_THAT(r.notice, testing::HasSubstr(c.says));
        bool kept = false;
        // The name after the prefix is not known in advance, so any entry with it counts if its
        // mode and hash match the original.
        for (const auto& [name, what] : Snapshot(dir.path()))
          if (name.starts_with("bikerace.db.damaged-")) kept = kept || what == before.at("bikerace.db");
        EXPECT_TRUE(kept) << "the damaged file is kept as it was; " << r.notice << r.error;
        EXPECT_EQ(r.coins, c.coins);
        EXPECT_TRUE(r.wrote) << "the fresh file takes writes: " << r.problem;
        break;
      }
      case Outcome::Opens:
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.notice.empty());
        EXPECT_EQ(r.coins, c.coins);
        EXPECT_TRUE(r.wrote) << "a store that opens takes writes: " << r.problem;
        break;
    }
    if (!victim.empty()) {
      EXPECT_EQ(ReadFile(dir.path() / "victim.txt"), victim) << "a link's target is never written";
    }
  }
}

// Unusable stored values read as the default, are named in the log, and stay on disk.
TEST(PrefsStoreHostile, ValuesOfTheWrongTypeAreReportedAndLeftOnDisk) {
  TempDir dir;
  GoodStore(dir.path());
  // Three unusable rows: text under kind 0, a number under kind 2, and a kind of 7.
  Sql(dir.path() / "bikerace.db",
      "INSERT OR REPLACE INTO prefs VALUES('levelAt', 0, 'nine');"
      "INSERT INTO prefs VALUES('name', 2, 5);"
      "INSERT INTO prefs VALUES('odd', 7, 1);");
  LogSink::Instance().Clear();
  {
    auto opened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.store->GetInt("levelAt", -1), -1);
    EXPECT_EQ(opened.store->GetString("name", "none"), "none");
    EXPECT_EQ(opened.store->GetInt("Coins"), 700);
    for (const char* key : {"\"levelAt\"", "\"name\"", "\"odd\""}) EXPECT_TRUE(LogSink::Instance().Contains(key)) << key;
  }
  // The store was closed by the scope above, so this reads what is in the file and not what the
  // store holds in memory.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "bikerace.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'levelAt'", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "nine");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace
}  // namespace engine

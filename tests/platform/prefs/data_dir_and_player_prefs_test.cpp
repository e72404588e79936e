/*
 * Checks how the data directory is chosen and created, and how the static PlayerPrefs calls reach
 * whichever store is installed. The directory cases change HOME and XDG_DATA_HOME through a scope
 * object that puts the old values back. The PlayerPrefs test swaps a process-wide store, so it
 * starts from the default one and returns to it before its own store is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/prefs/data_dir.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string, because the setenv below may invalidate the pointer
    // getenv gave.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string override;
    fs::path expected;
  };
  ScopedEnv home("HOME", "/home/rider");
  const Case cases[] = {
      {"/data", "", "/data/bikerace"},
      {std::nullopt, "", "/home/rider/.local/share/bikerace"},
      {"", "", "/home/rider/.local/share/bikerace"},
      {"relative/dir", "", "/home/rider/.local/share/bikerace"},  // only absolute counts
      {"/data", "/tmp/mine", "/tmp/mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.override);
    // Destroyed at the end of the pass, so a value set for one case does not leak into the next.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataDir::Resolve(c.override), c.expected);
  }
}

TEST(DataDir, EnsureMakesMissingDirectories) {
  testing_support::TempDir root;
  const fs::path nested = root.path() / "a" / "b" / "bikerace";
  std::string error;
  ASSERT_TRUE(DataDir::Ensure(nested, error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(DataDir::Ensure(nested, error)) << "an existing directory is fine";

  EXPECT_FALSE(DataDir::Ensure({}, error));
  EXPECT_FALSE(error.empty());
}

TEST(PlayerPrefs, GoesToTheChosenStoreAndBackToTheDefault) {
  PlayerPrefs::SetStore(nullptr);
  PrefsStore& fallback = PlayerPrefs::store();
  EXPECT_FALSE(fallback.persistent());

  auto chosen = PrefsStore::InMemory();
  PlayerPrefs::SetStore(chosen.get());
  PlayerPrefs::SetInt("Sounds", 1);
  PlayerPrefs::SetFloat("f", 1.5f);
  PlayerPrefs::SetString("s", "t");
  PlayerPrefs::Save();
  EXPECT_EQ(chosen->GetInt("Sounds"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Sounds"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("sounds", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "t");
  EXPECT_TRUE(PlayerPrefs::HasKey("Sounds"));

  // SetStore was given a raw pointer, so it must be dropped before chosen goes out of scope.
  PlayerPrefs::SetStore(nullptr);
  // The same address as before shows that the default is one lasting object, not a new store per
  // reset.
  EXPECT_EQ(&PlayerPrefs::store(), &fallback);
  EXPECT_FALSE(PlayerPrefs::HasKey("Sounds"));
}

}  // namespace
}  // namespace engine

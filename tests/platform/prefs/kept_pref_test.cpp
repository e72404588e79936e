#include <gtest/gtest.h>

#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace engine {
namespace {

// Puts a store of its own behind PlayerPrefs for one scope.
class OwnStore {
 public:
  OwnStore() : store_(PrefsStore::InMemory()) { PlayerPrefs::SetStore(store_.get()); }
  ~OwnStore() { PlayerPrefs::SetStore(nullptr); }
  PrefsStore& store() { return *store_; }

 private:
  std::unique_ptr<PrefsStore> store_;
};

TEST(KeptIntPref, FollowsEveryWriteAtOnce) {
  OwnStore own;
  KeptIntPref sounds("Sounds", 1);
  EXPECT_EQ(sounds.Get(), 1);  // absent: the default
  PlayerPrefs::SetInt("Sounds", 0);
  EXPECT_EQ(sounds.Get(), 0);
  own.store().SetInt("Sounds", 1);  // straight to the store, as services do
  EXPECT_EQ(sounds.Get(), 1);
  // A write of another type makes the key read as the default.
  PlayerPrefs::SetString("Sounds", "on");
  EXPECT_EQ(sounds.Get(), 1);
  PlayerPrefs::SetInt("Sounds", 7);
  PlayerPrefs::SetInt("Music", 0);
  EXPECT_EQ(sounds.Get(), 7);
}

TEST(KeptIntPref, FollowsTheStoreBehindTheCalls) {
  KeptIntPref sounds("Sounds");
  {
    OwnStore first;
    PlayerPrefs::SetInt("Sounds", 1);
    EXPECT_EQ(sounds.Get(), 1);
    {
      OwnStore second;  // a fresh store: nothing in it yet
      EXPECT_EQ(sounds.Get(), 0);
      second.store().SetInt("Sounds", 3);
      EXPECT_EQ(sounds.Get(), 3);
    }
    PlayerPrefs::SetStore(&first.store());
    EXPECT_EQ(sounds.Get(), 1);
  }
  // Back on the default store, whatever it holds.
  EXPECT_EQ(sounds.Get(), PlayerPrefs::GetInt("Sounds"));
}

}  // namespace
}  // namespace engine

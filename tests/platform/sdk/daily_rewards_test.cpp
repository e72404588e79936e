// The daily reward service: one claim per local calendar day, a streak that follows
// consecutive days through the prize table, and no second claim for a day after the clock
// is set back.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/daily_rewards.h"

namespace engine {
namespace {

class DailyRewardsTest : public ::testing::Test {
 protected:
  DailyRewardsTest() : prefs_(PrefsStore::InMemory()) { PlayerPrefs::SetStore(prefs_.get()); }
  ~DailyRewardsTest() override {
    DailyRewards::date.clear();
    PlayerPrefs::SetStore(nullptr);
  }
  static void On(const char* date) { DailyRewards::date = date; }
  DailyRewards& rewards() { return DailyRewards::Instance(); }

  std::unique_ptr<PrefsStore> prefs_;
  World world;
};

TEST_F(DailyRewardsTest, DatesAreReadStrictly) {
  EXPECT_EQ(DailyRewards::ParseDate("1970-01-02"), 1);
  EXPECT_EQ(DailyRewards::FormatDate(*DailyRewards::ParseDate("2028-02-29")), "2028-02-29");
  for (const char* bad : {"", "2026-2-5", "2026-02-30", "2026/02/05", "2026-02-05x", "1969-12-31", "abcd-ef-gh"})
    EXPECT_FALSE(DailyRewards::ParseDate(bad)) << bad;
}

TEST_F(DailyRewardsTest, OneClaimADayAlongAStreakThatRestartsAfterAMissedDay) {
  struct Step {
    const char* date;
    bool pays;
    int day;  // the table day claimed (or on offer, when it does not pay)
  };
  const Step steps[] = {
      {"2026-03-01", true, 1},  {"2026-03-01", false, 2},  // once a day
      {"2026-03-02", true, 2},  {"2026-03-01", false, 3},  // the clock set back opens nothing
      {"2026-03-02", false, 3}, {"2026-03-03", true, 3},
      {"2026-03-05", true, 1},  // 03-04 missed: day 1 again
      {"2026-03-06", true, 2},
  };
  std::vector<int> claimed;
  rewards().OnClaimPrize([&](int day) { claimed.push_back(day); });
  rewards().payoutKey = "Coins";
  int coins = 0;
  for (const Step& s : steps) {
    On(s.date);
    EXPECT_EQ(rewards().CanClaim(), s.pays) << s.date;
    EXPECT_EQ(rewards().DayToClaim(), s.day) << s.date;
    EXPECT_EQ(rewards().Claim(), s.pays) << s.date;
    if (s.pays) {
      coins += rewards().GetPrize(s.day).amount;
      ASSERT_FALSE(claimed.empty());
      EXPECT_EQ(claimed.back(), s.day) << s.date;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), coins) << s.date;
  }
  EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(DailyRewardsTest, TheTableGrowsAndWrapsAfterItsLastDay) {
  const int days = rewards().prizeDays();
  ASSERT_GE(days, 2);
  for (int d = 2; d <= days; ++d) EXPECT_GT(rewards().GetPrize(d).amount, rewards().GetPrize(d - 1).amount);
  EXPECT_EQ(rewards().GetPrize(0).amount, 0);
  EXPECT_EQ(rewards().GetPrize(days + 1).amount, 0);
  int first = *DailyRewards::ParseDate("2026-05-01");
  for (int i = 0; i < days; ++i) {
    DailyRewards::date = DailyRewards::FormatDate(first + i);
    EXPECT_EQ(rewards().DayToClaim(), i + 1);
    ASSERT_TRUE(rewards().Claim());
  }
  DailyRewards::date = DailyRewards::FormatDate(first + days);
  EXPECT_EQ(rewards().DayToClaim(), 1);
}

TEST_F(DailyRewardsTest, AClaimMadeInAnEarlierRunIsRemembered) {
  On("2026-07-10");
  ASSERT_TRUE(rewards().Claim());
  DailyRewards later;  // a new run: a fresh service over the same saved settings
  EXPECT_FALSE(later.CanClaim());
  On("2026-07-11");
  EXPECT_EQ(later.DayToClaim(), 2);
}

TEST_F(DailyRewardsTest, WithoutAValidSetDateTheClocksLocalDateCounts) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  for (const char* set : {"", "tomorrow"}) {
    On(set);
    EXPECT_EQ(DailyRewards::FormatDate(rewards().Today()), today) << set;
  }
}

}  // namespace
}  // namespace engine

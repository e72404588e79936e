/*
 * Grants one prize per calendar day from a table that advances with consecutive claims and starts
 * over after a missed day or the last entry. Dates are handled as day numbers, taken from the date
 * field when it is set and valid, otherwise from the local clock. Claim checks the day, records it
 * in PlayerPrefs, runs the handlers and then adds the amount to the payout key, if one is set.
 */
#include "platform/sdk/daily_rewards.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/log.h"
#include "platform/core/static_fields.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"

namespace engine {

namespace {
// The claim record. Only the last claim's day and its table day are needed: a claim is
// open exactly when today comes after the last claim.
constexpr const char* kLastClaimKey = "DailyRewards.lastClaimDay";
constexpr const char* kStreakKey = "DailyRewards.streakDay";

std::vector<DailyPrize> DefaultPrizes() {
  return {{"Coins", 50}, {"Coins", 75}, {"Coins", 100}, {"Coins", 150}, {"Coins", 200}, {"Coins", 300}, {"Coins", 500}};
}

// Days since 1970-01-01, so 1970-01-02 is 1 and consecutive dates differ by exactly 1 across
// months and years.
int DayNumber(std::chrono::year_month_day ymd) {
  return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

int ClockToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  using namespace std::chrono;
  // tm_year counts from 1900 and tm_mon from 0. The local date is used, so a new day opens at the
  // player's own midnight.
  return DayNumber(year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                   day{static_cast<unsigned>(local.tm_mday)});
}

const bool kStaticsRegistered = StaticFieldRegistry::Register(
    "DailyRewards.date", [] { return DailyRewards::date; },
    [](const std::string& text) {
      // Empty text is accepted and returns to the clock; a bad date is refused and the old one
      // stays.
      if (!text.empty() && !DailyRewards::ParseDate(text)) return false;
      DailyRewards::date = text;
      return true;
    });
}  // namespace

std::string DailyRewards::date;

std::optional<int> DailyRewards::ParseDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // The extra %c catches leftovers: "2024-01-1x" converts four items instead of three and is
  // rejected.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  using namespace std::chrono;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // ok() rejects days the month lacks, such as 2023-02-29.
  if (y < 1970 || !ymd.ok()) return std::nullopt;
  return DayNumber(ymd);
}

std::string DailyRewards::FormatDate(int dayNumber) {
  using namespace std::chrono;
  year_month_day ymd{sys_days{days{dayNumber}}};
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return out;
}

DailyRewards& DailyRewards::Instance() {
  (void)kStaticsRegistered;
  return World::current().GetService<DailyRewards>();
}

DailyRewards::DailyRewards() : prizes_(DefaultPrizes()) {}

void DailyRewards::SetPrizes(std::vector<DailyPrize> prizes) {
  if (prizes.empty()) {
    Debug::LogError("DailyRewards: an empty prize table is ignored");
    return;
  }
  prizes_ = std::move(prizes);
}

DailyPrize DailyRewards::GetPrize(int day) const {
  if (day < 1 || day > prizeDays()) return {};
  return prizes_[static_cast<size_t>(day - 1)];
}

int DailyRewards::Today() const {
  if (!date.empty()) {
    if (auto set = ParseDate(date)) return *set;
    Debug::LogError("DailyRewards: the date '" + date + "' is not YYYY-MM-DD; using the clock's");
  }
  return ClockToday();
}

std::optional<int> DailyRewards::LastClaim() const {
  if (!PlayerPrefs::HasKey(kLastClaimKey)) return std::nullopt;
  return PlayerPrefs::GetInt(kLastClaimKey);
}

int DailyRewards::DayToClaim() const {
  const std::optional<int> last = LastClaim();
  if (!last) return 1;
  const int today = Today();
  // Claimed today (or the clock is behind the claim): the next claim continues the streak
  // if it comes the day after.
  if (today > *last + 1) return 1;
  const int streak = PlayerPrefs::GetInt(kStreakKey);
  // With seven prizes, a streak of 3 gives day 4 and a streak of 7 gives day 1. A stored day
  // beyond a table that has since become shorter also restarts at 1.
  return streak >= 1 && streak < prizeDays() ? streak + 1 : 1;
}

bool DailyRewards::CanClaim() const {
  const std::optional<int> last = LastClaim();
  return !last || Today() > *last;
}

bool DailyRewards::Claim() {
  if (!CanClaim()) {
    Debug::Log("DailyRewards: today's prize was claimed already");
    return false;
  }
  // Worked out before the record is written, since DayToClaim reads the same two keys and would
  // then give the following day.
  const int day = DayToClaim();
  const DailyPrize prize = GetPrize(day);
  // The claim is on disk before anything is paid: a run that ends half-way loses at most
  // this prize, and never pays one twice.
  PlayerPrefs::SetInt(kLastClaimKey, Today());
  PlayerPrefs::SetInt(kStreakKey, day);
  Debug::Log("DailyRewards: day " + std::to_string(day) + " claimed, " + std::to_string(prize.amount) + " " + prize.unit);
  // Iterates over a copy so that handlers may add or remove handlers; one removed during the round
  // still runs in it.
  auto handlers = handlers_;
  for (auto& [id, handler] : handlers)
    if (handler) handler(day);
  // The balance is read after the handlers, so a change they made to it is kept.
  if (!payoutKey.empty()) PlayerPrefs::SetInt(payoutKey, PlayerPrefs::GetInt(payoutKey) + prize.amount);
  return true;
}

DailyRewards::HandlerId DailyRewards::OnClaimPrize(ClaimHandler handler) {
  // Ids count upwards and are not reused, so a stale id cannot remove a later handler.
  handlers_.emplace_back(++nextId_, std::move(handler));
  return nextId_;
}

void DailyRewards::RemoveClaimHandler(HandlerId id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine

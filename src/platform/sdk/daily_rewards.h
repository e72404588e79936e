#pragma once
// The daily reward service: a table of prizes for consecutive days, one claim per calendar
// day on the local date, and a streak that starts again at day 1 after a day without a
// claim (and after the last day of the table). Its state is kept in the settings store, so
// it holds across runs; a clock set back never opens a second claim for a day already
// claimed, nor for any earlier one.
//
// The date is the platform clock's local date unless DailyRewards.date ("YYYY-MM-DD", a
// static field that tests and scenario scripts set) says otherwise.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace engine {

struct DailyPrize {
  std::string unit;  // what the amount counts, as the claim screen names it
  int amount = 0;
};

class DailyRewards : public Service {
 public:
  using ClaimHandler = std::function<void(int day)>;
  using HandlerId = unsigned;

  static DailyRewards& Instance();

  // The date used instead of the clock's, "YYYY-MM-DD"; empty: the clock's local date.
  static std::string date;
  // Reads "YYYY-MM-DD" as a day number (days since 1970-01-01); nothing for a malformed
  // text or a date that does not exist.
  static std::optional<int> ParseDate(const std::string& text);
  static std::string FormatDate(int dayNumber);

  DailyRewards();

  // The prize table, day 1 first. Replacing it (scene data) keeps the saved streak.
  const std::vector<DailyPrize>& prizes() const { return prizes_; }
  void SetPrizes(std::vector<DailyPrize> prizes);
  int prizeDays() const { return static_cast<int>(prizes_.size()); }
  // The prize of table day `day` (from 1); an empty prize for a day outside the table.
  DailyPrize GetPrize(int day) const;

  // A settings key that each claim adds its amount to (empty: none).
  std::string payoutKey;

  // Today's day number, from DailyRewards.date or the clock.
  int Today() const;
  // The table day a claim made today would take (1 after a missed day).
  int DayToClaim() const;
  bool CanClaim() const;
  // Day number of the last claim, or nothing before the first.
  std::optional<int> LastClaim() const;

  // Claims today's prize: records the claim, tells the claim handlers the table day, then
  // pays into payoutKey. Nothing (and false) when today was claimed already or the date is
  // at or before the last claim's.
  bool Claim();

  HandlerId OnClaimPrize(ClaimHandler handler);
  void RemoveClaimHandler(HandlerId id);
  size_t claimHandlerCount() const { return handlers_.size(); }

 private:
  std::vector<DailyPrize> prizes_;
  std::vector<std::pair<HandlerId, ClaimHandler>> handlers_;
  HandlerId nextId_ = 0;
};

}  // namespace engine

#pragma once
// Every request the game's ad manager receives, by operation name in order
// ("ShowInterstitial", "ShowCustomBanner", "ShowRewardedAd", "HideBanner", ...), so
// scenario scripts and tests can count them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

namespace engine {

class AdRequestLog : public Service {
 public:
  static AdRequestLog& Instance();
  static void Record(std::string operation) { Instance().Add(std::move(operation)); }

  void Add(std::string operation) { entries_.push_back(std::move(operation)); }
  const std::vector<std::string>& entries() const { return entries_; }
  size_t Count(std::string_view operation) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

}  // namespace engine

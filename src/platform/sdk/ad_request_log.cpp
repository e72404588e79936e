/*
 * Finds the log through the current World and counts exact, case-sensitive matches by scanning
 * every entry.
 */
#include "platform/sdk/ad_request_log.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {

AdRequestLog& AdRequestLog::Instance() { return World::current().GetService<AdRequestLog>(); }

size_t AdRequestLog::Count(std::string_view operation) const {
  return static_cast<size_t>(std::count(entries_.begin(), entries_.end(), operation));
}

}  // namespace engine

/*
 * Keeps log lines in memory through one shared sink and, while echo is on, prints and flushes each
 * line before storing it. Contains and Count scan the stored lines, so they miss what trimming or
 * Clear removed.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine {

// Long autoplay runs log every lap; keep the sink bounded so memory stays flat.
static constexpr size_t kMaxEntries = 200000;

LogSink& LogSink::Instance() {
  static LogSink sink;
  return sink;
}

void LogSink::Write(LogLevel level, std::string text) {
  if (echo_) {
    std::string prefix = prefix_ ? prefix_() : std::string();
    std::fprintf(stream_, "%s[%s] %s\n", prefix.c_str(), LogLevelName(level), text.c_str());
    std::fflush(stream_);
  }
  // At 200000 entries the oldest 20000 go in one erase, so the cost of shifting the rest falls on
  // one write in 20000.
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 10);
  entries_.push_back({level, std::move(text)});
}

bool LogSink::Contains(std::string_view fragment) const {
  for (const auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogSink::Count(std::string_view fragment) const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace engine

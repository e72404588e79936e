#pragma once
// Developer log: every line goes to the platform log (stderr in the program, when echo is
// on) and to an in-memory sink that tests and scenario scripts read back.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  static LogSink& Instance();
  void Write(LogLevel level, std::string text);
  const std::vector<LogEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void SetEcho(bool on) { echo_ = on; }
  bool echo() const { return echo_; }
  // Where echoed lines go, and an optional prefix (the program prints the game time).
  void SetEchoStream(FILE* stream) { stream_ = stream; }
  void SetEchoPrefix(std::function<std::string()> prefix) { prefix_ = std::move(prefix); }

 private:
  std::vector<LogEntry> entries_;
  bool echo_ = false;
  FILE* stream_ = stderr;
  std::function<std::string()> prefix_;
};

// The calls game code makes, named as its developers know them.
struct Debug {
  static void Log(std::string text) { LogSink::Instance().Write(LogLevel::Info, std::move(text)); }
  static void LogWarning(std::string text) { LogSink::Instance().Write(LogLevel::Warning, std::move(text)); }
  static void LogError(std::string text) { LogSink::Instance().Write(LogLevel::Error, std::move(text)); }
};

const char* LogLevelName(LogLevel level);

}  // namespace engine

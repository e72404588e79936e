#pragma once
// Runs a parsed scenario script against the current World on its simulated clock: actions
// act as a player, the device or the tester would, and each expectation is checked and
// counted. A failed expectation or action prints "LABEL:LINE: COMMAND: what went wrong" and the
// script goes on; an action that fails counts as a failure too, so a broken step never passes
// silently.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/script/script_command.h"
#include "app/script/script_parser.h"
#include "platform/core/world.h"

namespace app::script {

struct RunCounts {
  int passed = 0;  // expectations met
  int failed = 0;  // expectations not met, and actions that could not be done
};

class ScriptRunner {
 public:
  // `label` stands before line numbers in messages (the file name).
  ScriptRunner(engine::World& world, std::ostream& out, std::string label);

  // What can be checked before anything runs: scene names and indexes, key names, ad profiles,
  // static field names. The first bad line, if any.
  std::optional<ParseError> Check(const std::vector<Command>& commands) const;

  // Ad requests, analytics events and log lines are counted from here on.
  RunCounts Run(const std::vector<Command>& commands);

  // Frames a load may take before the scene it asked for must be active.
  static constexpr int kLoadFrameLimit = 10;

 private:
  struct Outcome {
    bool ok = true;
    std::string message;  // for a failure: "expected X, found Y" or what could not be done
    static Outcome Ok() { return {}; }
    static Outcome Fail(std::string m) { return {false, std::move(m)}; }
    static Outcome Expected(const std::string& expected, const std::string& found) {
      return {false, "expected " + expected + ", found " + found};
    }
  };

  Outcome Execute(const Command& c);
  // Actions.
  Outcome Load(const Command& c);
  Outcome Prefs(const Command& c);
  Outcome Pointer(const Command& c);
  Outcome Key(const Command& c);
  Outcome Call(const Command& c);
  Outcome SetField(const Command& c);
  Outcome GameSet(const Command& c);
  Outcome StaticSet(const Command& c);
  // Expectations.
  Outcome ExpectObjectFlag(const Command& c);
  Outcome ExpectText(const Command& c);
  Outcome ExpectScene(const Command& c);
  Outcome ExpectLog(const Command& c);
  Outcome ExpectAd(const Command& c);
  Outcome ExpectAnalytics(const Command& c);
  Outcome ExpectField(const Command& c);
  Outcome GameExpect(const Command& c);
  Outcome StaticExpect(const Command& c);
  Outcome ExpectOpened(const Command& c);
  static Outcome ExpectNumber(const std::string& what, double expected, double actual);
  static std::string FieldNames(const engine::Component& component);
  // A JSON object on one line: the state a tester looks at when a script goes wrong.
  void Dump(const Command& c);

  // Counts since the run started.
  std::vector<std::string> AdRequestsSinceStart() const;
  size_t LogStart() const;

  engine::World& world_;
  std::ostream& out_;
  std::string label_;
  std::optional<uint32_t> pendingSeed_;
  size_t logStart_ = 0;
  size_t adStart_ = 0;
  int64_t analyticsStart_ = 0;  // events with a higher sequence number are this run's
  int vibrationStart_ = 0;
  size_t openedStart_ = 0;
};

}  // namespace app::script

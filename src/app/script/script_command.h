#pragma once
// One line of a scenario script, parsed and checked for form; what it names (objects,
// components, fields) is looked up only when it runs.
#include <cstdint>
#include <string>

namespace app::script {

enum class Op {
  Seed, Online, Offline,
  PrefsSet, PrefsExpect, PrefsAbsent,
  Load, Frames, Wait,
  Press, Release, Click, Key, Call,
  ExpectActive, ExpectText, ExpectClickable, ExpectScene, ExpectTimescale,
  ExpectListenerVolume, ExpectListenerPause, ExpectLog, ExpectNoLog,
  ExpectAd, ExpectAnalytics, ExpectField, SetField,
  GameSet, GameExpect, StaticSet, StaticExpect,
  AppPause, AppResume, Ads,
  ExpectPlaying, ExpectVibrations, ExpectOpened,
  Dump,
};

// A word of a line: bare, or a text in double quotes (which may hold spaces and "#").
struct Word {
  std::string text;
  bool quoted = false;
  bool operator==(const Word&) const = default;
};

struct Command {
  Op op = Op::Dump;
  int line = 0;
  std::string source;     // the line as written, without its comment, for messages
  std::string path;       // PATH
  std::string component;  // COMPONENT
  std::string name;       // operation, field, key, scene, profile, ad request, CLASS.FIELD, key name
  std::string text;       // TEXT, EVENT ID, ADDRESS
  Word value;             // VALUE, INT of prefs, ARG of call
  bool hasValue = false;
  bool flag = false;      // true|false, down|up (down = true)
  double number = 0;      // X, SECONDS
  int64_t count = 0;      // N, COUNT, seed
  bool hasCount = false;

  // An expect line: counted in "N passed, N failed" whether it passes or not.
  bool isExpectation() const;
};

}  // namespace app::script

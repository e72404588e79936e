/*
 * Turns the text of a script into a list of typed commands, or into the first error with its line
 * number; nothing is run here. ParseScript cuts the source into lines, SplitWords cuts a line into
 * words and remembers which were quoted, and ParseLine finds the row of the Forms() table whose
 * keywords start the line. The remaining words go one by one to Take, which checks each and stores
 * it in a Command field. Helpers report trouble as text, with an empty string or empty optional
 * for success. The same table supplies the usage texts, so a command's syntax and its help change
 * together.
 */
#include "app/script/script_parser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app::script {

namespace {

// What each word after a command's keywords must be, and where it goes.
enum class Arg {
  Path,       // an object path (or "*" where a component is named)
  Component,  // a component class name
  Name,       // an operation, field, key, profile or request name
  Scene,      // a scene name or build index
  StaticName, // CLASS.FIELD
  KeyName,    // a keyboard key
  Text,       // any word or quoted text
  Value,      // any word or quoted text, kept with its quoting
  OptArg,     // an optional value
  Bool,       // true | false
  DownUp,     // down | up
  Number,     // a decimal
  Seconds,    // a decimal > 0
  Frames,     // an integer >= 1
  Count,      // an integer >= 0
  OptCount,   // an optional integer >= 0
  Seed,       // 0 .. 2^32 - 1
  PrefsInt,   // an integer of the settings store
};

// One row of the command table. ParseLine fills args by position and only counts how many words
// are required, so an optional argument must come last.
struct Form {
  // Exactly one space between keywords: a double space would make KeywordsOf yield an empty
  // keyword, which no unquoted word can match.
  const char* keywords;  // space-separated
  Op op;
  std::vector<Arg> args;
  const char* usage;
};

// Longer keyword lists before shorter ones that start the same way.
const std::vector<Form>& Forms() {
  // ParseLine takes the first row that matches. A row with the single keyword "expect" placed
  // above "expect ad" would take that command's lines and read "ad" as an argument.
  static const std::vector<Form> forms = {
      {"seed", Op::Seed, {Arg::Seed}, "seed N"},
      {"online", Op::Online, {}, "online"},
      {"offline", Op::Offline, {}, "offline"},
      {"prefs set", Op::PrefsSet, {Arg::Name, Arg::PrefsInt}, "prefs set KEY INT"},
      {"prefs expect", Op::PrefsExpect, {Arg::Name, Arg::PrefsInt}, "prefs expect KEY INT"},
      {"prefs absent", Op::PrefsAbsent, {Arg::Name}, "prefs absent KEY"},
      {"load", Op::Load, {Arg::Scene}, "load SCENE"},
      {"frames", Op::Frames, {Arg::Frames}, "frames N"},
      {"wait", Op::Wait, {Arg::Seconds}, "wait SECONDS"},
      {"press", Op::Press, {Arg::Path}, "press PATH"},
      {"release", Op::Release, {Arg::Path}, "release PATH"},
      {"click", Op::Click, {Arg::Path}, "click PATH"},
      {"key", Op::Key, {Arg::KeyName, Arg::DownUp}, "key KEY down|up"},
      {"call", Op::Call, {Arg::Path, Arg::Component, Arg::Name, Arg::OptArg}, "call PATH COMPONENT OPERATION [ARG]"},
      {"expect active", Op::ExpectActive, {Arg::Path, Arg::Bool}, "expect active PATH true|false"},
      {"expect text", Op::ExpectText, {Arg::Path, Arg::Text}, "expect text PATH \"TEXT\""},
      {"expect clickable", Op::ExpectClickable, {Arg::Path, Arg::Bool}, "expect clickable PATH true|false"},
      {"expect scene", Op::ExpectScene, {Arg::Scene}, "expect scene NAME"},
      {"expect timescale", Op::ExpectTimescale, {Arg::Number}, "expect timescale X"},
      {"expect listener volume", Op::ExpectListenerVolume, {Arg::Number}, "expect listener volume X"},
      {"expect listener pause", Op::ExpectListenerPause, {Arg::Bool}, "expect listener pause true|false"},
      {"expect no log", Op::ExpectNoLog, {Arg::Text}, "expect no log \"TEXT\""},
      {"expect log", Op::ExpectLog, {Arg::Text}, "expect log \"TEXT\""},
      {"expect ad", Op::ExpectAd, {Arg::Name, Arg::OptCount}, "expect ad REQUEST [COUNT]"},
      {"expect analytics", Op::ExpectAnalytics, {Arg::Text, Arg::OptCount}, "expect analytics \"EVENT ID\" [COUNT]"},
      {"expect field", Op::ExpectField, {Arg::Path, Arg::Component, Arg::Name, Arg::Value},
       "expect field PATH COMPONENT FIELD VALUE"},
      {"expect playing", Op::ExpectPlaying, {Arg::Path, Arg::Bool}, "expect playing PATH true|false"},
      {"expect vibrations", Op::ExpectVibrations, {Arg::Count}, "expect vibrations N"},
      {"expect opened", Op::ExpectOpened, {Arg::Text}, "expect opened \"ADDRESS\""},
      {"set field", Op::SetField, {Arg::Path, Arg::Component, Arg::Name, Arg::Value},
       "set field PATH COMPONENT FIELD VALUE"},
      {"game set", Op::GameSet, {Arg::Name, Arg::Value}, "game set FIELD VALUE"},
      {"game expect", Op::GameExpect, {Arg::Name, Arg::Value}, "game expect FIELD VALUE"},
      {"static set", Op::StaticSet, {Arg::StaticName, Arg::Value}, "static set CLASS.FIELD VALUE"},
      {"static expect", Op::StaticExpect, {Arg::StaticName, Arg::Value}, "static expect CLASS.FIELD VALUE"},
      {"app pause", Op::AppPause, {}, "app pause"},
      {"app resume", Op::AppResume, {}, "app resume"},
      {"ads", Op::Ads, {Arg::Name}, "ads PROFILE"},
      {"dump", Op::Dump, {}, "dump"},
  };
  return forms;
}

// "expect no log" gives "expect", "no" and "log". The views point into the given text, so it must
// outlive them; the table's string literals do.
std::vector<std::string_view> KeywordsOf(const char* keywords) {
  std::vector<std::string_view> out;
  std::string_view s(keywords);
  while (!s.empty()) {
    size_t space = s.find(' ');
    out.push_back(s.substr(0, space));
    if (space == std::string_view::npos) break;
    s.remove_prefix(space + 1);
  }
  return out;
}

// Only the start of the line is compared; words after the keywords are left for ParseLine to
// count. A quoted word is never a keyword, so "load" in quotes does not start a load command.
bool Matches(const Form& f, const std::vector<Word>& words) {
  auto kw = KeywordsOf(f.keywords);
  if (words.size() < kw.size()) return false;
  for (size_t i = 0; i < kw.size(); ++i)
    if (words[i].quoted || words[i].text != kw[i]) return false;
  return true;
}

std::optional<int64_t> ReadInteger(const std::string& s) {
  // Twenty characters hold the longest 64-bit value, -9223372036854775808, sign included.
  if (s.empty() || s.size() > 20) return std::nullopt;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return std::nullopt;
  // Checked by hand because strtoll would skip leading spaces and quietly stop at the first
  // character it cannot read, taking "12x" as 12.
  for (size_t j = i; j < s.size(); ++j)
    if (s[j] < '0' || s[j] > '9') return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would look like a failure.
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno != 0) return std::nullopt;
  return static_cast<int64_t>(v);
}

std::optional<double> ReadNumber(const std::string& s) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole word must be used up, so "1.5s" is refused, and so is "1e999", which overflows.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  // strtod also reads hexadecimal and "inf"/"nan"; a script's numbers are plain decimals.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  return v;
}

bool IsStaticName(const std::string& s) {
  // Exactly one dot with something on both sides: "Game.score" passes, while ".score", "Game." and
  // "A.B.C" do not.
  size_t dot = s.find('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < s.size() && s.find('.', dot + 1) == std::string::npos &&
         s.find(' ') == std::string::npos;
}

constexpr int64_t kMaxFrames = 1000000;   // about 4.6 hours of simulated time
constexpr double kMaxWaitSeconds = 20000; // the same, in seconds
constexpr int64_t kMaxCount = 1000000000;

// Reads one argument into the command; an error text when the word does not fit.
std::string Take(Arg kind, const Word& w, Command& c) {
  // Each kind of argument writes fixed fields of the command, and several kinds share one. Two
  // arguments of a form must therefore not use the same field, or the second would overwrite the
  // first.
  const std::string& t = w.text;
  switch (kind) {
    case Arg::Path:
      if (t.empty()) return "an empty object path";
      c.path = t;
      return "";
    case Arg::Component:
      if (t.empty()) return "an empty component name";
      c.component = t;
      return "";
    case Arg::Name:
    case Arg::Scene:
    case Arg::KeyName:
      // Only emptiness is checked; whether such a scene, key or field exists is not known at this
      // stage.
      if (t.empty()) return "an empty name";
      c.name = t;
      return "";
    case Arg::StaticName:
      if (!IsStaticName(t)) return "'" + t + "' is not CLASS.FIELD";
      c.name = t;
      return "";
    case Arg::Text:
      // An empty text is accepted here, since "expect text" may want an empty label. ParseLine
      // refuses it afterwards for the commands where it makes no sense.
      c.text = t;
      return "";
    case Arg::Value:
    case Arg::OptArg:
      // The whole Word is kept, not just its text, so that a quoted "5" can still be told from a
      // bare 5.
      c.value = w;
      c.hasValue = true;
      return "";
    case Arg::Bool:
      if (w.quoted || (t != "true" && t != "false")) return "'" + t + "' is not true or false";
      c.flag = t == "true";
      return "";
    case Arg::DownUp:
      if (w.quoted || (t != "down" && t != "up")) return "'" + t + "' is not down or up";
      c.flag = t == "down";
      return "";
    case Arg::Number:
    case Arg::Seconds: {
      // Quoting marks a text, so a quoted number is refused just as a quoted true or down is.
      auto v = w.quoted ? std::nullopt : ReadNumber(t);
      if (!v) return "'" + t + "' is not a number";
      if (kind == Arg::Seconds && (*v <= 0 || *v > kMaxWaitSeconds))
        return "wait takes more than 0 and at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds";
      c.number = *v;
      return "";
    }
    case Arg::Frames:
    case Arg::Count:
    case Arg::OptCount:
    case Arg::Seed:
    case Arg::PrefsInt: {
      auto v = w.quoted ? std::nullopt : ReadInteger(t);
      if (!v) return "'" + t + "' is not a whole number";
      if (kind == Arg::Frames && (*v < 1 || *v > kMaxFrames))
        return "frames takes 1 to " + std::to_string(kMaxFrames);
      if ((kind == Arg::Count || kind == Arg::OptCount) && (*v < 0 || *v > kMaxCount))
        return "a count of 0 to " + std::to_string(kMaxCount) + " was expected, not " + t;
      if (kind == Arg::Seed && (*v < 0 || *v > 4294967295LL)) return "a seed is 0 to 4294967295";
      if (kind == Arg::PrefsInt && (*v < INT32_MIN || *v > INT32_MAX)) return t + " does not fit a stored integer";
      // All whole-number kinds land in count, including frames and the seed, which is why it must
      // hold more than 32 bits. hasCount tells a written 0 from an argument left out.
      c.count = *v;
      c.hasCount = true;
      // A settings integer is stored twice, as a number and as the word written in the script.
      if (kind == Arg::PrefsInt) {
        c.value = w;
        c.hasValue = true;
      }
      return "";
    }
  }
  return "an argument of unknown kind";
}

bool IsOptional(Arg a) { return a == Arg::OptArg || a == Arg::OptCount; }

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// The line up to its comment, for messages.
std::string WithoutComment(std::string_view line) {
  // Follows the same quoting as SplitWords, so a # inside quotes is kept: the line expect log "a #
  // b" # note becomes expect log "a # b".
  bool inQuote = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    // Steps over the character after a backslash, so that an escaped quote does not end the quoted
    // text.
    if (inQuote && ch == '\\' && i + 1 < line.size()) { ++i; continue; }
    if (ch == '"') inQuote = !inQuote;
    if (ch == '#' && !inQuote) return Trim(line.substr(0, i));
  }
  return Trim(line);
}

std::string Suggestions(const std::string& first) {
  std::string out;
  for (const Form& f : Forms()) {
    auto kw = KeywordsOf(f.keywords);
    // Only commands of two or more keywords are offered: "prefs" lists its three forms, while a
    // single-keyword command such as "load" adds nothing.
    if (kw.size() > 1 && kw[0] == first) out += std::string(out.empty() ? "" : ", ") + f.usage;
  }
  return out;
}

// Returns the error text, or nothing on success. The line must have at least one word, because
// words[0] is read without a check; ParseScript skips lines with none.
std::optional<std::string> ParseLine(const std::vector<Word>& words, Command& c) {
  const Form* form = nullptr;
  for (const Form& f : Forms())
    if (Matches(f, words)) { form = &f; break; }
  if (!form) {
    std::string first = words[0].quoted ? "\"" + words[0].text + "\"" : words[0].text;
    std::string known = words[0].quoted ? "" : Suggestions(words[0].text);
    // For "prefs clear X" this names 'prefs clear' as unknown and lists the usages that start with
    // "prefs".
    if (!known.empty())
      return "unknown command '" + first + (words.size() > 1 ? " " + words[1].text : "") + "'; " + first +
             " takes: " + known;
    return "unknown command '" + first + "'";
  }
  c.op = form->op;
  size_t at = KeywordsOf(form->keywords).size();
  size_t required = 0;
  for (Arg a : form->args)
    if (!IsOptional(a)) ++required;
  // Cannot go below zero, as Matches has already made sure that the keywords are there. "expect ad
  // banner 2" has 4 words and 2 keywords, so 2 are given, where 1 is required and 2 are allowed.
  size_t given = words.size() - at;
  if (given < required || given > form->args.size())
    return std::string(given < required ? "too few" : "too many") + " words; the form is: " + form->usage;
  // Runs over the given words only, so an omitted optional argument leaves hasCount or hasValue as
  // it was.
  for (size_t i = 0; i < given; ++i) {
    std::string err = Take(form->args[i], words[at + i], c);
    if (!err.empty()) return err + " (" + form->usage + ")";
  }
  if (c.op == Op::ExpectAnalytics && c.text.empty()) return "an empty event id (" + std::string(form->usage) + ")";
  if ((c.op == Op::ExpectLog || c.op == Op::ExpectNoLog) && c.text.empty())
    return "an empty log text matches every line (" + std::string(form->usage) + ")";
  return std::nullopt;
}

}  // namespace

// An operation not listed here counts as an action, so a new check has to be added to this list as
// well as to the table.
bool Command::isExpectation() const {
  switch (op) {
    case Op::PrefsExpect: case Op::PrefsAbsent:
    case Op::ExpectActive: case Op::ExpectText: case Op::ExpectClickable: case Op::ExpectScene:
    case Op::ExpectTimescale: case Op::ExpectListenerVolume: case Op::ExpectListenerPause:
    case Op::ExpectLog: case Op::ExpectNoLog: case Op::ExpectAd: case Op::ExpectAnalytics:
    case Op::ExpectField: case Op::GameExpect: case Op::StaticExpect:
    case Op::ExpectPlaying: case Op::ExpectVibrations: case Op::ExpectOpened:
      return true;
    default:
      return false;
  }
}

// On an error, words may still hold what was read before the bad spot, so callers must look at
// error first. An empty line or one with only a comment gives no words and no error.
SplitLine SplitWords(std::string_view line) {
  SplitLine out;
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t') { ++i; continue; }
    if (ch == '#') break;
    Word w;
    if (ch == '"') {
      // The flag is set even when nothing stands between the quotes, so "" becomes a real, empty
      // word.
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i];
        if (q == '"') { closed = true; ++i; break; }
        if (q == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          w.text += line[i + 1];
          i += 2;
          continue;
        }
        // Without the cast, bytes of non-ASCII text could be negative where char is signed and
        // would be refused as control characters.
        if (static_cast<unsigned char>(q) < 0x20 && q != '\t') {
          out.error = "a control character inside a quoted text";
          return out;
        }
        w.text += q;
        ++i;
      }
      if (!closed) {
        out.error = "a quoted text is not closed";
        return out;
      }
      // Refuses "a"b, which would otherwise split into two words without a space; a comment may
      // follow the quote directly.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
        out.error = "a quoted text must be followed by a space";
        return out;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        char q = line[i];
        if (q == '"') {
          out.error = "a quote inside a word (put the whole text in quotes)";
          return out;
        }
        // The # is left unread, so the outer loop meets it next and stops: "load Menu#x" gives
        // "load" and "Menu".
        if (q == '#') break;
        if (static_cast<unsigned char>(q) < 0x20) {
          out.error = "a control character in the line";
          return out;
        }
        w.text += q;
        ++i;
      }
    }
    out.words.push_back(std::move(w));
  }
  return out;
}

ParsedScript ParseScript(std::string_view source) {
  ParsedScript out;
  int lineNo = 0;
  size_t pos = 0;
  // The <= lets an empty source, or the empty rest after a final newline, pass once as a blank
  // line; the loop ends at the break below.
  while (pos <= source.size()) {
    size_t nl = source.find('\n', pos);
    std::string_view line = source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    ++lineNo;
    // Drops the carriage return of a Windows line ending, which SplitWords would refuse as a
    // control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    SplitLine split = SplitWords(line);
    if (!split.error.empty()) {
      // Commands from earlier good lines are dropped too, so a caller cannot run the first half of
      // a broken script.
      out.commands.clear();
      out.error = ParseError{lineNo, split.error};
      return out;
    }
    if (!split.words.empty()) {
      Command c;
      c.line = lineNo;
      c.source = WithoutComment(line);
      if (auto err = ParseLine(split.words, c)) {
        out.commands.clear();
        out.error = ParseError{lineNo, *err};
        return out;
      }
      out.commands.push_back(std::move(c));
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return out;
}

std::string CommandSummary() {
  std::string out;
  for (const Form& f : Forms()) out += std::string("  ") + f.usage + "\n";
  return out;
}

}  // namespace app::script

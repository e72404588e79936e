/*
 * Checks a command's raw arguments against that command's own option table and prints the same
 * table as its usage text. ParseOptions stores values as plain text; ReadInt and ReadSeconds later
 * convert single values and check their range. Errors come back as text in the optional, so an
 * empty optional means success.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

std::string ParsedOptions::Get(const std::string& name, const std::string& fallback) const {
  auto it = values.find(name);
  return it == values.end() ? fallback : it->second;
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                                        bool allowPositional, ParsedOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A single-dash word such as "-h" and a bare "--" both count as positional here.
    if (a.rfind("--", 0) != 0 || a == "--") {
      if (!allowPositional) return "unexpected argument '" + a + "'";
      out.positional.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    // Splits at the first '=' only: "--name=a=b" gives the name "name" and the value "a=b".
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const OptionSpec* spec = nullptr;
    for (const auto& s : specs)
      if (s.name == name) spec = &s;
    if (!spec) return "unknown option '--" + name + "'";
    if (spec->takesValue) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) return "option '--" + name + "' needs a value (" + spec->valueName + ")";
        // The next argument is taken whatever it looks like, even with leading dashes, and the
        // raised index keeps the loop from reading it again.
        value = args[++i];
      }
      // An empty value is never meant: an empty --data-dir would quietly become the home store.
      if (value.empty()) return "option '--" + name + "' needs a value (" + spec->valueName + "), not an empty text";
      // A repeated option overwrites the earlier value, so the last one wins.
      out.values[name] = value;
    } else {
      if (inlineValue) return "option '--" + name + "' takes no value";
      out.values[name] = "";
    }
  }
  return std::nullopt;
}

std::string UsageText(const std::string& command, const std::string& synopsis, const std::vector<OptionSpec>& specs) {
  std::string text = "usage: bikerace " + command + (synopsis.empty() ? "" : " " + synopsis) + "\n";
  if (!specs.empty()) text += "options:\n";
  for (const auto& s : specs) {
    std::string left = "  --" + s.name + (s.takesValue ? " " + s.valueName : "");
    // Help starts at column 28; a longer left part gets two spaces instead.
    if (left.size() < 28) left.resize(28, ' ');
    else left += "  ";
    text += left + s.help + "\n";
  }
  return text;
}

// An absent option leaves out untouched, so the caller's initial value serves as the default.
std::optional<std::string> ReadInt(const ParsedOptions& o, const std::string& name, long min, long max, long& out) {
  if (!o.Has(name)) return std::nullopt;
  const std::string v = o.Get(name);
  // strtol sets errno on overflow but does not clear it on success, so an old error would look
  // like a new one.
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || errno != 0 || n < min || n > max)
    return "option '--" + name + "' wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
           ", not '" + v + "'";
  out = n;
  return std::nullopt;
}

std::optional<std::string> ReadSeconds(const ParsedOptions& o, const std::string& name, double& out) {
  if (!o.Has(name)) return std::nullopt;
  const std::string v = o.Get(name);
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  // strtod also accepts "nan" and "inf"; NaN would slip through both range comparisons without the
  // isfinite test.
  if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || d < 0 || d > 1e6)
    return "option '--" + name + "' wants a number of seconds from 0 to 1000000, not '" + v + "'";
  out = d;
  return std::nullopt;
}

}  // namespace app

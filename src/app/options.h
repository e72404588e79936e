#pragma once
// Command-line parsing for bikerace: each command declares the options it takes, and a bad
// option gets a usage message (exit status 2) instead of a guess.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct OptionSpec {
  std::string name;        // without the leading "--"
  bool takesValue;
  std::string valueName;   // for the usage text
  std::string help;
};

struct ParsedOptions {
  std::map<std::string, std::string> values;  // flags map to ""
  std::vector<std::string> positional;
  bool Has(const std::string& name) const { return values.count(name) != 0; }
  std::string Get(const std::string& name, const std::string& fallback = "") const;
};

// Returns an error text, or nothing when the arguments are good.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                                        bool allowPositional, ParsedOptions& out);
std::string UsageText(const std::string& command, const std::string& synopsis, const std::vector<OptionSpec>& specs);

// Typed reads with range checks; the error names the option.
std::optional<std::string> ReadInt(const ParsedOptions& o, const std::string& name, long min, long max, long& out);
std::optional<std::string> ReadSeconds(const ParsedOptions& o, const std::string& name, double& out);

}  // namespace app

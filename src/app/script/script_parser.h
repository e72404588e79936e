#pragma once
// The scenario-script language: one command a line, "#" starts a comment, texts in double
// quotes (with \" and \\ inside). The whole file is parsed before any of it runs, so a bad
// line stops the file with its number and what is wrong.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/script_command.h"

namespace app::script {

struct ParseError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ParseError> error;  // the first bad line; commands is empty then
};

// Words of one line, its comment left out; an error text for a line that cannot be split
// (an unclosed quote, a quote inside a word, a control character).
struct SplitLine {
  std::vector<Word> words;
  std::string error;
};
SplitLine SplitWords(std::string_view line);

ParsedScript ParseScript(std::string_view source);

// The usage forms of every command, one a line, for --help and error messages.
std::string CommandSummary();

}  // namespace app::script

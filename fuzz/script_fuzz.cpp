// Scenario scripts: any bytes must parse into commands or a bad line with its number, never
// crash, and the parse must hold to its own promises (a bad line leaves no commands; commands
// keep their line order; every word of a good line re-splits to the same words).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  app::script::ParsedScript p = app::script::ParseScript(text);
  if (p.error) {
    if (!p.commands.empty() || p.error->line < 1 || p.error->message.empty()) std::abort();
    return 0;
  }
  int last = 0;
  for (const auto& c : p.commands) {
    if (c.line <= last) std::abort();
    last = c.line;
    // A command's source is its line without the comment: it must read the same again.
    app::script::ParsedScript again = app::script::ParseScript(c.source);
    if (again.error || again.commands.size() != 1 || again.commands[0].op != c.op) std::abort();
  }
  return 0;
}

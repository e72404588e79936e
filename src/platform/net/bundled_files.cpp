/*
 * Joins a relative path to the bundled data folder and refuses one that would end outside it,
 * first by its text and then by its resolved location. The out path is written only on success,
 * the error only on failure.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/net/web_request_service.h"

namespace engine {

bool ResolveBundledPath(const std::string& root, const std::string& relative, std::string& out, std::string& error) {
  namespace fs = std::filesystem;
  if (relative.empty()) { error = "empty bundled path"; return false; }
  for (char c : relative) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') {
      error = "bundled path with a control character or backslash: " + relative;
      return false;
    }
  }
  const fs::path rel(relative);
  if (rel.is_absolute() || rel.has_root_name()) { error = "bundled path must be relative: " + relative; return false; }
  // Compared part by part: "a/../b" is refused, but a file named "a..b" passes.
  for (const fs::path& part : rel) {
    if (part == "..") { error = "bundled path may not climb out of its folder: " + relative; return false; }
  }
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(root), ec);
  if (ec || root.empty()) { error = "bundled data folder not found: " + root; return false; }
  const fs::path full = fs::weakly_canonical(base / rel, ec);
  if (ec) { error = "bundled file not found: " + relative; return false; }
  // A link inside the folder may still point out of it.
  const auto [baseEnd, fullIt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  // The whole of base must match the start of full, again by parts, so "/database/x" does not
  // count as inside "/data".
  if (baseEnd != base.end()) { error = "bundled path leaves its folder: " + relative; return false; }
  out = full.string();
  return true;
}

}  // namespace engine

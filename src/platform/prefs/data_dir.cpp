/*
 * Chooses the directory for the game's data and creates it on request. Resolve only works out a
 * path from its argument and the environment, and Ensure is the step that touches the disk,
 * turning the empty path of a failed Resolve into an error message.
 */
#include "platform/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path HomeDirectory() {
  // An empty HOME counts as unset, and the user's password database entry is tried next.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DataDir::Resolve(const std::filesystem::path& override) {
  // Used exactly as given, with no app folder added.
  if (!override.empty()) return override;
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kAppFolder;
  }
  std::filesystem::path home = HomeDirectory();
  if (home.empty()) return {};
  return home / ".local" / "share" / kAppFolder;
}

bool DataDir::Ensure(const std::filesystem::path& dir, std::string& error) {
  if (dir.empty()) {
    error = "no data directory: neither XDG_DATA_HOME nor a home directory is set";
    return false;
  }
  std::error_code code;
  std::filesystem::create_directories(dir, code);
  // The error code is tested and not the return value, which is also false when the directory
  // already exists.
  if (code) {
    error = "cannot create data directory " + dir.string() + ": " + code.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, code)) {
    error = "data directory " + dir.string() + " is not a directory";
    return false;
  }
  return true;
}

}  // namespace engine

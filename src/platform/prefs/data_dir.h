#pragma once
// Where the game keeps its data on disk: $XDG_DATA_HOME/bikerace/, else
// ~/.local/share/bikerace/, unless the program was given a directory of its own.
#include <filesystem>
#include <string>

namespace engine {

class DataDir {
 public:
  static constexpr const char* kAppFolder = "bikerace";

  // The directory to use: `override` when not empty, else the default place. An empty
  // path only when no home directory can be found at all.
  static std::filesystem::path Resolve(const std::filesystem::path& override = {});

  // Makes the directory (and its parents) if missing. False, with a message naming the
  // directory, when it cannot be made or is not a directory.
  static bool Ensure(const std::filesystem::path& dir, std::string& error);
};

}  // namespace engine

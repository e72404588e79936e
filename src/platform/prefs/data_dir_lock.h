#pragma once
// One process at a time per data dir. The lock is an flock on an open handle to the directory
// itself: deleting or replacing a file inside it cannot release the lock from under a running
// game, and the database file's own locks stay SQLite's. Beside it, "bikerace.lock" records
// the owner's process id, only so a refused second program can say who has the directory.
#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
 public:
  static constexpr const char* kOwnerFileName = "bikerace.lock";

  DataDirLock() = default;
  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  // False, with a message the program can print, when another process (or another store in
  // this one) holds the directory or it cannot be opened.
  bool Take(const std::filesystem::path& dir, std::string& error);
  bool held() const { return fd_ >= 0; }

  // The process id the owner file names; empty when there is none or it is not a plain file.
  static std::string RecordedOwner(const std::filesystem::path& dir);

 private:
  void RecordOwner(const std::filesystem::path& dir);
  int fd_ = -1;
};

}  // namespace engine

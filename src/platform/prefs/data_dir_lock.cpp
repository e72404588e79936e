#include "platform/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataDirLock::Take(const fs::path& dir, std::string& error) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the data directory " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  // Locks belong to the open handle, so a second store in this process is refused as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) {
      const std::string who = RecordedOwner(dir);
      error = "the data directory " + dir.string() + " is in use by another bikerace process" +
              (who.empty() ? std::string() : " (pid " + who + ")") +
              "; close it or pick another directory with --data-dir";
    } else {
      error = "cannot lock the data directory " + dir.string() + ": " + std::strerror(cause);
    }
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  RecordOwner(dir);
  return true;
}

// Written to a new file and renamed over the old name: whatever stands there (a link to
// someone else's file, a file with other names) is replaced, never written through.
void DataDirLock::RecordOwner(const fs::path& dir) {
  const fs::path target = dir / kOwnerFileName;
  const fs::path fresh = dir / (std::string(kOwnerFileName) + "." + std::to_string(::getpid()) + ".new");
  const std::string pid = std::to_string(::getpid()) + "\n";
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // A leftover of a killed run with the same id: only this process may own that name now.
      if (errno == EEXIST && attempt == 0 && ::unlink(fresh.c_str()) == 0) continue;
      Debug::LogWarning("settings store: cannot record the owner in " + target.string() + ": " +
                        std::strerror(errno));
      return;
    }
    const bool written = ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
    ::close(fd);
    if (!written || ::rename(fresh.c_str(), target.c_str()) != 0) {
      Debug::LogWarning("settings store: cannot record the owner in " + target.string() + ": " +
                        std::strerror(errno));
      ::unlink(fresh.c_str());
    }
    return;
  }
}

std::string DataDirLock::RecordedOwner(const fs::path& dir) {
  const fs::path file = dir / kOwnerFileName;
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  char text[32] = {};
  ssize_t length = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) length = ::pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  std::string who = length > 0 ? std::string(text, static_cast<size_t>(length)) : "";
  while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
  if (who.empty() || who.find_first_not_of("0123456789") != std::string::npos) return {};
  return who;
}

}  // namespace engine

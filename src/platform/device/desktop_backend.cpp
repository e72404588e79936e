/*
 * Starts the opener as a child process for each address and collects its exit status later. Open
 * returns once the spawn succeeds and adds the pid to children_; Poll removes finished pids
 * without blocking, while WaitForAll blocks until each has ended. A finished child stays a zombie
 * until one of them waits for it, so Poll has to be called regularly. Opened therefore means only
 * that the process started, and a failing exit appears in the log afterwards.
 */
#include "platform/device/desktop_backend.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

extern char** environ;

namespace engine {

DesktopDeviceBackend::DesktopDeviceBackend(std::string opener) : opener_(std::move(opener)) {}

DesktopDeviceBackend::~DesktopDeviceBackend() {
  // Openers still running are left to finish on their own; only the finished ones are reaped.
  Poll();
}

OpenOutcome DesktopDeviceBackend::Open(const OpenedAddress& address, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as its standard input, the opener cannot consume input meant for the game.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  // The address is one argument of the opener itself: no shell ever reads it.
  std::string program = opener_;
  std::string argument = address.launched;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // A name containing a slash is taken as a path; any other is searched for on PATH.
  const bool searchPath = opener_.find('/') == std::string::npos;
  const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ)
                            : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);

  // The spawn functions return the error number instead of setting errno, so rc itself is
  // compared.
  if (rc == ENOENT) {
    error = "no address opener installed ('" + opener_ + "' not found" + (searchPath ? " on PATH" : "") +
            "); install xdg-utils to open " + address.launched;
    return OpenOutcome::NoOpener;
  }
  if (rc != 0) {
    error = "could not start '" + opener_ + "': " + std::strerror(rc);
    return OpenOutcome::Failed;
  }
  children_.push_back(pid);
  return OpenOutcome::Opened;
}

static void ReportExit(const std::string& opener, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    Debug::LogError("'" + opener + "' exited with status " + std::to_string(WEXITSTATUS(status)) +
                    ": the address may not have opened");
  else if (WIFSIGNALED(status))
    Debug::LogError("'" + opener + "' ended by signal " + std::to_string(WTERMSIG(status)));
}

void DesktopDeviceBackend::Poll() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    const pid_t r = waitpid(children_[i], &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    if (r == children_[i]) ReportExit(opener_, status);
    // Erasing moves the next pid into slot i, so i is not advanced. A pid that waitpid reports an
    // error for is dropped too, without a report.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void DesktopDeviceBackend::WaitForAll() {
  for (pid_t pid : children_) {
    int status = 0;
    pid_t r;
    // A signal can interrupt the blocking wait before the child ends, so EINTR means try again.
    do r = waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid) ReportExit(opener_, status);
  }
  children_.clear();
}

}  // namespace engine

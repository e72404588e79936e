#pragma once
// A SQLite file system over the system's own whose writes fail on demand, as a full or
// failing disk makes them fail: every Nth write, or every write from the Kth on. While one
// exists it is SQLite's default, so a store opened then writes through it.
#include <sqlite3.h>

namespace testing_support {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Counting starts again with each call; writes before it went through.
  void FailEvery(int n);   // the nth, 2nth, 3rd·n ... write fails (an I/O error)
  void FullFrom(int k);    // the kth write and all after it fail: the disk is full
  void Heal();             // every write goes through again

  int writes() const { return writes_; }
  int failures() const { return failures_; }

  // Called by the file methods.
  int OnWrite();  // SQLITE_OK or the failure to return

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  int every_ = 0;
  int fullFrom_ = 0;
  int writes_ = 0;
  int failures_ = 0;
};

}  // namespace testing_support

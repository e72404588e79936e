/*
 * Puts a SQLite file system in front of the system's default one and makes chosen writes fail.
 * SQLite opens a file through Open, which opens the real file in the same allocation and installs
 * a method table that forwards to it. Write alone asks the current FaultVfs first, through a
 * global pointer, whether this write should fail. The object registers itself as SQLite's default
 * on construction and restores the real one on destruction, so databases opened in between must be
 * closed before it goes.
 */
#include "platform/prefs/fault_vfs.h"

#include <cstring>

namespace testing_support {

namespace {

// The file methods receive just the file, so they find the counters here; while it is null, writes
// go straight through.
FaultVfs* active = nullptr;

// Each open file is ours, with the real file right behind it in the same allocation.
struct FaultFile {
  // Must stay the first member: SQLite hands back a pointer to it, which Real casts to FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  // A real file without methods was not opened, so there is nothing to close.
  return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (active != nullptr) {
    // Returned before the real file is touched, so none of the bytes of a failed write land.
    if (int failure = active->OnWrite(); failure != SQLITE_OK) return failure;
  }
  return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// Version 3 promises the shared-memory and fetch methods too, and these forward unchecked, so the
// real file's table must have them as well.
const sqlite3_io_methods kMethods = {3,        Close,      Read,    Write,        Truncate,        Sync,
                                     FileSize, Lock,       Unlock,  CheckReserved, FileControl,    SectorSize,
                                     Characteristics,      ShmMap,  ShmLock,      ShmBarrier,      ShmUnmap,
                                     Fetch,    Unfetch};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
  auto* file = reinterpret_cast<FaultFile*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // Cleared first, so that pMethods reads as null if the real open fails before setting it.
  std::memset(file->real, 0, static_cast<size_t>(real->szOsFile));
  const int code = real->xOpen(real, name, file->real, flags, outFlags);
  // SQLite may close a file whose open failed if its methods are set, so this mirrors what the
  // real open left behind.
  file->base.pMethods = file->real->pMethods != nullptr ? &kMethods : nullptr;
  return code;
}

}  // namespace

FaultVfs::FaultVfs() {
  real_ = sqlite3_vfs_find(nullptr);
  // Copying the real one keeps its functions for deleting, checking access and so on; just the
  // open is replaced.
  vfs_ = *real_;
  vfs_.zName = "bikerace-fault";
  // SQLite allocates this many bytes per file, which gives Open room for the real file right
  // behind ours.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
  vfs_.pAppData = real_;
  vfs_.xOpen = Open;
  vfs_.pNext = nullptr;
  active = this;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
  active = nullptr;
}

void FaultVfs::FailEvery(int n) {
  Heal();
  every_ = n;
}

void FaultVfs::FullFrom(int k) {
  Heal();
  fullFrom_ = k;
}

void FaultVfs::Heal() {
  every_ = 0;
  fullFrom_ = 0;
  // failures_ is left alone, so it totals across modes.
  writes_ = 0;
}

int FaultVfs::OnWrite() {
  ++writes_;
  // The count is raised first and so starts at 1: with every_ at 3, writes 3, 6 and 9 fail.
  if (every_ > 0 && writes_ % every_ == 0) {
    ++failures_;
    return SQLITE_IOERR_WRITE;
  }
  if (fullFrom_ > 0 && writes_ >= fullFrom_) {
    ++failures_;
    return SQLITE_FULL;
  }
  return SQLITE_OK;
}

}  // namespace testing_support

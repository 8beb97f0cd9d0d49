#pragma once
// An SQLite file layer for tests that wraps the default one (and becomes the
// default) and plays faults on the settings store:
//  - killAt(n): the n-th write or sync from now on ends the process before it
//    happens (_exit(kKilled)), as a SIGKILL at that moment would;
//  - failFrom(n): that write or sync and every later one fail (SQLITE_FULL,
//    SQLITE_IOERR_FSYNC), and nothing reaches the file;
//  - fullDisk(newFiles): no file grows by a byte, no wal-index region is
//    added, and with `newFiles` false no file is created either; writes
//    inside a file's present size still succeed, as on a real full disk.
// Connections opened before install() keep the old layer. One process, one
// thread: tests fork for kills.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kvt_test {

class FaultVfs {
 public:
  static constexpr int kKilled = 77;  // exit status of a process killed by killAt

  static void install() {
    static bool done = [] {
      sqlite3_initialize();
      real() = sqlite3_vfs_find(nullptr);
      static sqlite3_vfs vfs = *real();
      vfs.zName = "kvt_fault";
      vfs.pNext = nullptr;
      vfs.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
      vfs.xOpen = &open;
      vfs.pAppData = nullptr;
      sqlite3_vfs_register(&vfs, 1);
      return true;
    }();
    (void)done;
  }
  static void killAt(int n) { arm(Mode::Kill, n, false); }
  static void failFrom(int n) { arm(Mode::Fail, n, false); }
  static void fullDisk(bool newFiles) { arm(Mode::FullDisk, 0, newFiles); }
  static void off() { arm(Mode::Off, 0, false); }
  // Writes and syncs seen since the last arm.
  static int operations() { return state().count; }

 private:
  enum class Mode { Off, Kill, Fail, FullDisk };
  struct State {
    Mode mode = Mode::Off;
    int at = 0;
    int count = 0;
    bool newFiles = false;
  };
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it alive while the file is open
  };

  static State& state() {
    static State s;
    return s;
  }
  static sqlite3_vfs*& real() {
    static sqlite3_vfs* v = nullptr;
    return v;
  }
  static void arm(Mode mode, int at, bool newFiles) { state() = State{mode, at, 0, newFiles}; }
  static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }
  static sqlite3_int64 sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
  }

  // Counts a write or sync; true when it must fail.
  static bool strike() {
    State& s = state();
    if (s.mode != Mode::Kill && s.mode != Mode::Fail) return false;
    ++s.count;
    if (s.count < s.at) return false;
    if (s.mode == Mode::Kill) _exit(kKilled);
    return true;
  }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* w = reinterpret_cast<File*>(f);
    w->base.pMethods = nullptr;
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->name = name;
    const State& s = state();
    if (s.mode == Mode::FullDisk && !s.newFiles && name && (flags & SQLITE_OPEN_CREATE) && !exists(name))
      return SQLITE_CANTOPEN;
    const int rc = real()->xOpen(real(), name, w->real, flags, outFlags);
    if (w->real->pMethods) w->base.pMethods = &methods();
    return rc;
  }

  static const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods m = {
        3,
        [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); },
        [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
          return inner(f)->pMethods->xRead(inner(f), buf, n, off);
        },
        [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
          if (strike()) return SQLITE_FULL;
          if (state().mode == Mode::FullDisk) {
            sqlite3_int64 size = 0;
            inner(f)->pMethods->xFileSize(inner(f), &size);
            if (off + n > size) return SQLITE_FULL;
          }
          return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); },
        [](sqlite3_file* f, int flags) {
          if (strike()) return SQLITE_IOERR_FSYNC;
          return inner(f)->pMethods->xSync(inner(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); },
        [](sqlite3_file* f, int lock) { return inner(f)->pMethods->xLock(inner(f), lock); },
        [](sqlite3_file* f, int lock) { return inner(f)->pMethods->xUnlock(inner(f), lock); },
        [](sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); },
        [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); },
        [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
          if (state().mode == Mode::FullDisk) {
            const std::string shm = std::string(reinterpret_cast<File*>(f)->name) + "-shm";
            if (!exists(shm) && !state().newFiles) return SQLITE_CANTOPEN;
            if (sizeOf(shm) < sqlite3_int64{region + 1} * size) return SQLITE_IOERR_SHMSIZE;
          }
          return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
          return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
        },
        [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); },
        [](sqlite3_file* f, int deleteFlag) { return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
          return inner(f)->pMethods->xFetch(inner(f), off, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 off, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), off, p); },
    };
    return m;
  }
};

}  // namespace kvt_test

#include "kvt/io/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"

namespace kvt {
namespace {

// Marks a file as ours in the database header, so a foreign SQLite file at our
// path is told apart from an empty one.
constexpr int32_t kApplicationId = 0x4B565453;  // "KVTS"
constexpr int32_t kSchemaVersion = 1;

// The whole schema: a store is trusted only if its schema is exactly this
// text, as SQLite keeps it. An altered constraint, an extra trigger or index
// can refuse or undo every write while reads and the integrity check pass.
// Stores already made carry this text: change it only with the version.
constexpr const char* kTableSql =
    "CREATE TABLE kv("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1)),"
    "  value INTEGER NOT NULL CHECK (typeof(value) = 'integer'"
    "                                AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";

std::string createSchemaSql() {
  return
    "BEGIN IMMEDIATE;" + std::string(kTableSql) + ";"
    "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
    "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
    "COMMIT;";
}

// An autocommit statement: each set is one committed transaction.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, type, value) VALUES (?1, ?2, ?3)";

struct Row {
  std::string key;
  int kind;
  int32_t value;
};

bool pathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether a failure is evidence about the file's contents (not a database,
// damaged, a schema SQLite rejects). A full disk, an I/O error, a file that
// cannot be opened (no file descriptor left, no permission), a lock or a lack
// of memory say nothing about the file: moving the store aside for them would
// throw away a good store.
bool isEvidence(int rc) {
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_NOLFS:
      return false;
    default:
      return true;
  }
}

struct OpenFailure {
  std::string why;
  bool evidence = false;    // the file itself is not a usable store
  bool valuesRead = false;  // the store is ours and its values were read, but it cannot be written
};

// Runs a one-row statement and hands back its first column as text. False on
// an error (filled into `fail`).
bool queryText(sqlite3* db, const char* sql, std::string& out, OpenFailure& fail) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(stmt);
    return true;
  }
  fail.why = std::string(sql) + ": " + sqlite3_errmsg(db);
  fail.evidence = isEvidence(rc);
  sqlite3_finalize(stmt);
  return false;
}

bool queryInt(sqlite3* db, const char* sql, int64_t& out, OpenFailure& fail) {
  std::string text;
  if (!queryText(db, sql, text, fail)) return false;
  out = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

// True when the schema holds our table and nothing else, each as we made it.
bool schemaIsOurs(sqlite3* db, OpenFailure& fail) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &stmt, nullptr);
  int ours = 0;
  std::string foreign;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    auto text = [&](int i) {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    if (text(0) == "table" && text(1) == "kv" && text(2) == "kv" && text(3) == kTableSql) {
      ++ours;
    } else if (foreign.empty()) {
      foreign = text(0) + " '" + text(1) + "'" + (text(1) == "kv" ? " altered" : "");
    }
  }
  if (rc != SQLITE_DONE) {
    fail.why = std::string("reading the schema: ") + sqlite3_errmsg(db);
    fail.evidence = isEvidence(rc);
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  if (ours == 1 && foreign.empty()) return true;
  fail.why = foreign.empty() ? "the settings table is missing" : "a foreign schema (" + foreign + ")";
  fail.evidence = true;
  return false;
}

bool readRows(sqlite3* db, const std::string& path, std::vector<Row>& rows, OpenFailure& fail) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
  int skipped = 0;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    const bool keyOk = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
    const bool typeOk = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
    const bool valueOk = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
    const int64_t kind = sqlite3_column_int64(stmt, 1);
    const int64_t value = sqlite3_column_int64(stmt, 2);
    const bool inRange = kind == 1 ? (value >= INT32_MIN && value <= INT32_MAX)
                                   : (kind == 0 && (value == 0 || value == 1));
    if (!keyOk || !typeOk || !valueOk || !inRange) {
      ++skipped;
      continue;
    }
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rows.push_back({std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
                    static_cast<int>(kind), static_cast<int32_t>(value)});
  }
  if (rc != SQLITE_DONE) {
    fail.why = std::string("reading the values: ") + sqlite3_errmsg(db);
    fail.evidence = isEvidence(rc);
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  if (skipped > 0) log("settings: %s: skipped %d malformed entries", path.c_str(), skipped);
  return true;
}

// The file format's write version, byte 18 of the header; 0 when unreadable.
int writeVersionOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  unsigned char version = 0;
  const ssize_t n = ::pread(fd, &version, 1, 18);
  ::close(fd);
  return n == 1 ? version : 0;
}

// Reads the values of a store that is ours and whole. False with `fail`
// filled otherwise.
bool checkAndRead(sqlite3* db, const std::string& path, std::vector<Row>& rows, OpenFailure& fail) {
  std::string check;
  if (!queryText(db, "PRAGMA quick_check(1)", check, fail)) return false;
  if (check != "ok") {
    fail.why = "quick check failed: " + check;
    fail.evidence = true;
    return false;
  }
  int64_t appId = 0, version = 0;
  if (!queryInt(db, "PRAGMA application_id", appId, fail) ||
      !queryInt(db, "PRAGMA user_version", version, fail)) {
    return false;
  }
  if (appId != kApplicationId || version != kSchemaVersion) {
    fail.why = "not a settings store (application id " + std::to_string(appId) +
               ", schema version " + std::to_string(version) + ")";
    fail.evidence = true;
    return false;
  }
  return schemaIsOurs(db, fail) && readRows(db, path, rows, fail);
}

// The values of a store that could not be opened for use, read from its main
// file alone: no lock, no log, no index, so nothing is created or written
// beside it (there may be no room or no file descriptor for that). Values
// still in the log are not seen; the run that uses these saves nothing.
bool readMainFile(const std::string& path, std::vector<Row>& rows) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  OpenFailure ignored;
  const bool read = rc == SQLITE_OK && checkAndRead(db, path, rows, ignored);
  sqlite3_close(db);
  if (!read) rows.clear();
  return read;
}

// Renames without ever replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

// The store's own files travel with it: a write-ahead log or rollback journal
// left beside a fresh store would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-journal"};

bool anyStoreFileExists(const std::string& path) {
  bool any = pathExists(path);
  for (const char* c : kCompanions) any = any || pathExists(path + c);
  return any;
}

// Moves `path` and its companions, whichever exist, to the first free
// "<path>.corrupt-<n>". Returns the new name, or "" with `error` filled.
std::string moveAside(const std::string& path, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (anyStoreFileExists(target)) continue;
    if (pathExists(path) && !renameNoReplace(path, target)) {
      if (errno == EEXIST) continue;  // taken since we looked
      error = std::strerror(errno);
      return "";
    }
    for (const char* c : kCompanions) {
      if (pathExists(path + c) && !renameNoReplace(path + c, target + c)) {
        error = std::string("its ") + c + " file stayed behind: " + std::strerror(errno);
        return "";
      }
    }
    // The shared-memory index is rebuilt from the log by whoever opens it.
    ::unlink((path + "-shm").c_str());
    return target;
  }
  error = "no free name";
  return "";
}

// Unusable: the files themselves are not a store. Unreadable: they could not
// be looked at, which says nothing about them.
enum class Found { Nothing, EmptyFile, Database, Unusable, Unreadable };

// Looks at the files before SQLite does: handed a file that is not a database,
// SQLite would still open (and on close delete) a log lying beside it, and a
// log beside an empty file is deleted outright.
Found inspect(const std::string& path, std::string& why) {
  bool companion = false;
  for (const char* c : kCompanions) companion = companion || pathExists(path + c);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      why = std::strerror(errno);
      return Found::Unreadable;
    }
    if (!companion) return Found::Nothing;
    why = "the store is missing but its log is there";
    return Found::Unusable;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return Found::Unusable;
  }
  if (st.st_size == 0) {
    if (!companion) return Found::EmptyFile;
    why = "the store is empty but its log is there";
    return Found::Unusable;
  }
  char magic[16] = {};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return Found::Unreadable;
  }
  const ssize_t n = ::read(fd, magic, sizeof magic);
  const int readError = errno;
  ::close(fd);
  if (n < 0) {
    why = std::strerror(readError);
    return Found::Unreadable;
  }
  if (n != static_cast<ssize_t>(sizeof magic) || std::memcmp(magic, "SQLite format 3", 16) != 0) {
    why = "not an SQLite database";
    return Found::Unusable;
  }
  return Found::Database;
}

void removeFiles(const std::string& path) {
  ::unlink(path.c_str());
  for (const char* c : {"-wal", "-journal", "-shm"}) ::unlink((path + c).c_str());
}

// Makes the rename of a fresh store durable, not only the store's contents.
void syncDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

struct Settings::Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::string path;

  ~Store() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }

  // Opens the store at `path` and reads its values. Null with `fail` filled
  // when the file is not a usable store.
  static std::unique_ptr<Store> open(const std::string& path, std::vector<Row>& rows,
                                     OpenFailure& fail);
  // Builds an empty store under a temporary name and renames it to `path`,
  // so a kill during creation never leaves a half-made store there.
  // `replaceEmptyFile`: an empty file at `path` may be replaced.
  static std::unique_ptr<Store> create(const std::string& path, bool replaceEmptyFile,
                                       OpenFailure& fail);
};

namespace {

// The log restarts from its start after each checkpoint and is never cut back
// (no journal_size_limit), so this many frames are all it ever holds.
constexpr int kCheckpointFrames = 256;

// A log that grows makes the sync of every commit also store the file's new
// size, which on ext4 is a journal commit of its own. So the log is given its
// working size once, as zeros past its end, and the commits that follow write
// over bytes already stored: their sync stores the data alone. Recovery takes
// frames only up to the last one that checks out against the log header's
// salt, so zeros are never read as data; nothing before the end is touched.
void giveLogItsSize(sqlite3* db) {
  int64_t pageSize = 0;
  OpenFailure ignored;
  if (!queryInt(db, "PRAGMA page_size", pageSize, ignored) || pageSize <= 0 || pageSize > 65536) return;
  sqlite3_file* wal = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || !wal ||
      !wal->pMethods)
    return;
  constexpr int64_t kHeader = 32, kFrameHeader = 24;
  const int64_t target = kHeader + (kCheckpointFrames + 8) * (kFrameHeader + pageSize);
  sqlite3_int64 size = 0;
  if (wal->pMethods->xFileSize(wal, &size) != SQLITE_OK || size >= target) return;
  static const char kZeros[64 * 1024] = {};
  for (sqlite3_int64 at = size; at < target;) {
    const int n = static_cast<int>(std::min<sqlite3_int64>(sizeof kZeros, target - at));
    if (wal->pMethods->xWrite(wal, kZeros, n, at) != SQLITE_OK) return;
    at += n;
  }
  wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
}

}  // namespace

std::unique_ptr<Settings::Store> Settings::Store::open(const std::string& path,
                                                       std::vector<Row>& rows,
                                                       OpenFailure& fail) {
  auto store = std::make_unique<Store>();
  store->path = path;
  int rc = sqlite3_open_v2(path.c_str(), &store->db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    fail.why = store->db ? sqlite3_errmsg(store->db) : sqlite3_errstr(rc);
    fail.evidence = isEvidence(rc);
    return nullptr;
  }
  sqlite3* db = store->db;
  sqlite3_extended_result_codes(db, 1);
  // Only another connection in the middle of a write can hold the lock; wait
  // for it rather than call a good store unusable.
  sqlite3_busy_timeout(db, 2000);
  // Until the store has passed its checks nothing is written: no checkpoint
  // on close, so a rejected store is moved aside as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (!checkAndRead(db, path, rows, fail)) return nullptr;
  // A store that opens read-only (a write version above 2 in its header, a
  // write-protected file) would fail every set from now on, run after run.
  if (sqlite3_db_readonly(db, "main") != 0) {
    // Its header asking for a newer SQLite to write it is evidence about the
    // file; a write-protected file or file system is not.
    fail.evidence = writeVersionOf(path) > 2;
    fail.why = fail.evidence ? "it opens read-only" : "it opens read-only (a write-protected file?)";
    fail.valuesRead = true;
    return nullptr;
  }

  // Durability: write-ahead log with synchronous=FULL. A set appends its page
  // and a commit frame to the log and syncs it once, so a commit costs one
  // fsync (a rollback journal needs several). A process killed at any point
  // leaves either the whole commit frame, checksummed, or a torn tail that
  // recovery discards, so the store opens with the last or the one before
  // last value. FULL (not NORMAL) also keeps a committed set across a power
  // cut, which matters as the game never flushes.
  std::string mode;
  if (!queryText(db, "PRAGMA journal_mode = WAL", mode, fail)) return nullptr;
  if (mode != "wal") {
    log("settings: %s: write-ahead log unavailable, using journal mode %s", path.c_str(), mode.c_str());
  }
  char* err = nullptr;
  rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    fail.why = err ? err : sqlite3_errstr(rc);
    fail.evidence = isEvidence(rc);
    sqlite3_free(err);
    return nullptr;
  }
  // Taking the write lock proves the store can be written without writing
  // to it; a store that cannot (its log or index cannot be written) is told
  // apart from one that is merely busy.
  rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &err);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    fail.why = std::string("it cannot be written: ") + (err ? err : sqlite3_errstr(rc));
    fail.evidence = isEvidence(rc);
    fail.valuesRead = true;
    sqlite3_free(err);
    return nullptr;
  }
  rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert, nullptr);
  if (rc != SQLITE_OK) {
    fail.why = std::string("preparing the writer: ") + sqlite3_errmsg(db);
    fail.evidence = isEvidence(rc);
    return nullptr;
  }
  if (mode == "wal") {
    sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointFrames)).c_str(), nullptr,
                 nullptr, nullptr);
    giveLogItsSize(db);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return store;
}

std::unique_ptr<Settings::Store> Settings::Store::create(const std::string& path,
                                                         bool replaceEmptyFile,
                                                         OpenFailure& fail) {
  // Leftovers of a creation that was killed: they never held values.
  const std::string tmp = path + ".new";
  removeFiles(tmp);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string mode;
  if (rc == SQLITE_OK && queryText(db, "PRAGMA journal_mode = WAL", mode, fail)) {
    char* err = nullptr;
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, createSchemaSql().c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      fail.why = err ? err : sqlite3_errstr(rc);
      fail.evidence = isEvidence(rc);
    }
    sqlite3_free(err);
  } else if (rc != SQLITE_OK) {
    fail.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    fail.evidence = isEvidence(rc);
  } else {
    rc = SQLITE_ERROR;  // queryText filled `fail`
  }
  // Closing checkpoints the log into the file, which is then complete alone.
  const int closed = sqlite3_close(db);
  if (rc == SQLITE_OK && closed != SQLITE_OK) {
    rc = closed;
    fail.why = std::string("closing the new store: ") + sqlite3_errstr(closed);
  }
  if (rc == SQLITE_OK) {
    const bool moved = replaceEmptyFile ? ::rename(tmp.c_str(), path.c_str()) == 0
                                        : renameNoReplace(tmp, path);
    if (!moved) {
      rc = SQLITE_CANTOPEN;
      fail.why = std::string("placing the new store: ") + std::strerror(errno);
    }
  }
  if (rc != SQLITE_OK) {
    fail.why = "creating " + tmp + ": " + fail.why;
    removeFiles(tmp);
    return nullptr;
  }
  syncDirectoryOf(path);
  std::vector<Row> none;
  return open(path, none, fail);
}

Settings& Settings::getInstance() {
  // Never destroyed, like every engine singleton. Leaving the connection open
  // at exit costs nothing: every set is already committed and synced.
  static Settings* instance = new Settings();
  return *instance;
}

Settings::Settings() = default;

Settings::~Settings() { closeLocked(); }

bool Settings::open(const std::string& path) {
  std::lock_guard<std::mutex> lock(_mutex);
  openLocked(path);
  return _store != nullptr;
}

void Settings::close() {
  std::lock_guard<std::mutex> lock(_mutex);
  closeLocked();
}

std::string Settings::getPath() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _store ? _store->path : std::string();
}

Settings::Batch::Batch(Settings& settings) : _settings(settings) {
  std::lock_guard<std::mutex> lock(_settings._mutex);
  ++_settings._batchDepth;
}

Settings::Batch::~Batch() {
  std::lock_guard<std::mutex> lock(_settings._mutex);
  if (--_settings._batchDepth == 0) _settings.commitLocked();
}

void Settings::closeLocked() {
  commitLocked();
  _queue.clear();
  _store.reset();
  _values.clear();
  _opened = false;
}

void Settings::openLocked(const std::string& path) {
  closeLocked();
  _opened = true;
  std::vector<Row> rows;
  // `stored`: the open store holds them; otherwise the run only reads them.
  const auto takeRows = [&](bool stored) {
    for (Row& r : rows) {
      Entry& e = _values[std::move(r.key)];
      e.kind = static_cast<Kind>(r.kind);
      e.value = r.value;
      e.stored = stored;
    }
  };
  OpenFailure fail;
  std::unique_ptr<Store> store;
  switch (inspect(path, fail.why)) {
    // A store that cannot be made says nothing about a file at the path.
    case Found::Nothing: store = Store::create(path, false, fail); fail.evidence = false; break;
    case Found::EmptyFile: store = Store::create(path, true, fail); fail.evidence = false; break;
    case Found::Database: store = Store::open(path, rows, fail); break;
    case Found::Unusable: fail.evidence = true; break;
    case Found::Unreadable: break;
  }
  if (!store) {
    if (!fail.evidence || !anyStoreFileExists(path)) {
      // Nothing wrong is known of the file: it stays as it is for the next
      // start, and this run gets what can be read of it.
      if (!fail.valuesRead) {
        rows.clear();
        if (pathExists(path)) readMainFile(path, rows);
      }
      const bool values = fail.valuesRead || !rows.empty();
      log("settings: cannot open the store %s (%s); running on %s, nothing will be saved", path.c_str(),
          fail.why.c_str(), values ? "its values" : "defaults");
      takeRows(false);
      return;
    }
    std::string error;
    const std::string moved = moveAside(path, error);
    if (moved.empty()) {
      // A store that reads but cannot be written, and cannot be moved, still
      // gives this run its values.
      const bool keep = fail.valuesRead;
      log("settings: the store %s is unusable (%s) and could not be moved aside (%s); running on "
          "%s, nothing will be saved",
          path.c_str(), fail.why.c_str(), error.c_str(), keep ? "its values" : "defaults");
      if (keep) takeRows(false);
      return;
    }
    log("settings: the store %s is unusable (%s); moved it to %s and started on defaults",
        path.c_str(), fail.why.c_str(), moved.c_str());
    rows.clear();
    OpenFailure again;
    store = Store::create(path, false, again);
    if (!store) {
      log("settings: cannot create a fresh store at %s (%s); running on defaults, nothing will be "
          "saved",
          path.c_str(), again.why.c_str());
      return;
    }
  }
  _store = std::move(store);
  takeRows(true);
}

void Settings::ensureOpenLocked() {
  if (!_opened) openLocked(FileUtils::getInstance().getWritablePath() + kDefaultFileName);
}

const Settings::Entry* Settings::findLocked(const std::string& key) {
  ensureOpenLocked();
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : &it->second;
}

void Settings::setLocked(const std::string& key, Kind kind, int32_t value) {
  ensureOpenLocked();
  auto [it, added] = _values.try_emplace(key);
  Entry& e = it->second;
  // Setting what is already saved, or already waiting to be, changes nothing.
  if (!added && e.kind == kind && e.value == value && (e.stored || e.queued)) return;
  e.kind = kind;
  e.value = value;
  e.stored = false;
  if (!_store) return;
  if (!e.queued) {
    e.queued = true;
    _queue.push_back(&*it);
  }
  if (_batchDepth == 0) commitLocked();
}

void Settings::commitLocked() {
  if (_queue.empty() || !_store) return;
  sqlite3* db = _store->db;
  sqlite3_stmt* stmt = _store->upsert;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < _queue.size(); ++i) {
    const std::string& key = _queue[i]->first;
    const Entry& e = _queue[i]->second;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(e.kind));
    sqlite3_bind_int(stmt, 3, e.value);
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (Value* v : _queue) {
      v->second.stored = true;
      v->second.queued = false;
      v->second.failureLogged = false;
    }
    _queue.clear();
    return;
  }
  // Nothing of this commit is in the store; all of it stays queued for the
  // next one. A full disk fails every save: one line per key is enough.
  const std::string error = sqlite3_errmsg(db);
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  for (Value* v : _queue) {
    if (v->second.failureLogged) continue;
    v->second.failureLogged = true;
    log("settings: could not save '%s' to %s: %s", v->first.c_str(), _store->path.c_str(), error.c_str());
  }
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
  std::lock_guard<std::mutex> lock(_mutex);
  const Entry* e = findLocked(key);
  return e ? e->value != 0 : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
  std::lock_guard<std::mutex> lock(_mutex);
  setLocked(key, Kind::Bool, value ? 1 : 0);
}

int32_t Settings::getIntegerForKey(const std::string& key, int32_t defaultValue) {
  std::lock_guard<std::mutex> lock(_mutex);
  const Entry* e = findLocked(key);
  return e ? e->value : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int32_t value) {
  std::lock_guard<std::mutex> lock(_mutex);
  setLocked(key, Kind::Integer, value);
}

}  // namespace kvt

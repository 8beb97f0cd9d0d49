#pragma once
// The game's saved settings: bools and 32-bit ints by key, kept in an SQLite
// file. Every set is written through at once in its own transaction, unless a
// Batch is alive: then the sets wait and are committed together, in one
// transaction, when the outermost Batch ends. There is no flush. Values are
// loaded once and served from memory.
//
// A write that fails (a full disk, an I/O error) keeps its value in memory and
// stays queued: every later commit writes it again, together with whatever
// else is queued, so the store always holds the values of one moment, never a
// mix. The failure is logged once per key until that key is saved.
//
// One key holds one value: its type is stored with it and the last set wins,
// whatever its type. getBoolForKey of an int reads nonzero as true;
// getIntegerForKey of a bool reads 1 or 0.
//
// A store is renamed to "<file>.corrupt-<n>" (n counts up, an earlier one is
// never replaced) only on evidence about the file itself: it is not a
// database, it is damaged, its header makes it read-only, or it does not hold
// exactly what this class writes (a schema other than ours, however
// slightly). The rename is logged with both paths and a fresh store starts on
// defaults. A store that cannot be opened, read or written for any other
// reason (a full disk, no file descriptor left, an I/O error, a write-
// protected file or folder) stays where it is, untouched: the run gets the
// values that can be read (defaults if none) and saves nothing, logged once.
//
// Beside the store SQLite keeps "<file>-wal" and "<file>-shm" while it is
// open; a new store is built as "<file>.new" and renamed into place, so a kill
// during creation never leaves a half-made store under the real name.
//
// Keys are plain byte strings (the game uses ASCII) and only ever reach SQL as
// bound parameters.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvt {

class Settings {
 public:
  // The store's name inside FileUtils' writable folder when nobody opened one.
  static constexpr const char* kDefaultFileName = "settings.db";

  static Settings& getInstance();

  // Defers every set made while it lives (on any thread) to one transaction,
  // committed when it ends: after a kill, a failed commit or a power cut the
  // store holds all of those sets or none. A Batch made inside another joins
  // it: only the outermost one commits.
  class Batch {
   public:
    explicit Batch(Settings& settings = Settings::getInstance());
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Settings& _settings;
  };

  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  ~Settings();

  // Closes the current store and opens (or creates) the one at `path`. True
  // when a file backs the values from now on, false when they only live in
  // memory (logged).
  bool open(const std::string& path);
  // Commits what is queued, closes the store and forgets the cached values.
  // The next get or set opens the default store again.
  void close();
  // The path of the open store; "" when closed or running from memory.
  std::string getPath() const;

  bool getBoolForKey(const std::string& key, bool defaultValue);
  void setBoolForKey(const std::string& key, bool value);
  int32_t getIntegerForKey(const std::string& key, int32_t defaultValue);
  void setIntegerForKey(const std::string& key, int32_t value);

 private:
  enum class Kind : int { Bool = 0, Integer = 1 };
  struct Entry {
    Kind kind = Kind::Integer;
    int32_t value = 0;
    bool stored = false;  // the store holds this value
    bool queued = false;  // waiting in _queue for the next commit
    bool failureLogged = false;  // a failed save was logged; quiet until one succeeds
  };
  using Value = std::pair<const std::string, Entry>;
  struct Store;  // the SQLite connection and its prepared statement

  Settings();
  void openLocked(const std::string& path);
  void closeLocked();
  void ensureOpenLocked();
  const Entry* findLocked(const std::string& key);
  void setLocked(const std::string& key, Kind kind, int32_t value);
  void commitLocked();

  mutable std::mutex _mutex;
  bool _opened = false;  // a store was opened (or memory-only was chosen)
  std::unique_ptr<Store> _store;
  std::unordered_map<std::string, Entry> _values;
  // Entries set but not yet in the store, in the order first set; the map
  // never erases a single entry, so these stay valid until closeLocked.
  std::vector<Value*> _queue;
  int _batchDepth = 0;  // Batches alive
};

}  // namespace kvt

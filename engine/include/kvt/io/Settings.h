#pragma once
// The game's saved settings: bools and 32-bit ints by key, kept in an SQLite
// file. Every set is written through at once in its own transaction; there is
// no flush. Values are loaded once and served from memory.
//
// One key holds one value: its type is stored with it and the last set wins,
// whatever its type. getBoolForKey of an int reads nonzero as true;
// getIntegerForKey of a bool reads 1 or 0.
//
// A store that cannot be opened, cannot be written (it opens read-only), or
// does not hold exactly what this class writes (not a database, damaged, a
// schema other than ours, however slightly) is renamed to
// "<file>.corrupt-<n>" (n counts up, an earlier one is never replaced),
// logged with both paths, and a fresh store starts on defaults. Should even
// that fail, the values live in memory for the run and the failure is logged;
// a store that reads but cannot be written then still gives its values.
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

namespace kvt {

class Settings {
 public:
  // The store's name inside FileUtils' writable folder when nobody opened one.
  static constexpr const char* kDefaultFileName = "settings.db";

  static Settings& getInstance();

  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  ~Settings();

  // Closes the current store and opens (or creates) the one at `path`. True
  // when a file backs the values from now on, false when they only live in
  // memory (logged).
  bool open(const std::string& path);
  // Closes the store and forgets the cached values. The next get or set opens
  // the default store again.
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
    Kind kind;
    int32_t value;
    bool stored;  // the store holds this value (a failed write is retried)
  };
  struct Store;  // the SQLite connection and its prepared statement

  Settings();
  void openLocked(const std::string& path);
  void closeLocked();
  void ensureOpenLocked();
  const Entry* findLocked(const std::string& key);
  void setLocked(const std::string& key, Kind kind, int32_t value);

  mutable std::mutex _mutex;
  bool _opened = false;  // a store was opened (or memory-only was chosen)
  std::unique_ptr<Store> _store;
  std::unordered_map<std::string, Entry> _values;
};

}  // namespace kvt

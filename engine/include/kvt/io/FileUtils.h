#pragma once
// Where the game's files are found and where its own data is written.
//
// Lookup order for a relative name: the resource root, then every search path
// in the order it was added. The first directory under which the name is a
// regular file wins. Relative search paths hang under the resource root and
// follow it if the root moves later.
//
// Lookups of relative names are remembered, hits and misses alike, until the
// root or the search paths change or this class writes a file: the content
// pack does not change while the game runs, and a frame may ask for the same
// names many times. Absolute names are checked on the disk every time.
//
// Missing files are not logged here: a miss is often expected (optional
// files, probing), so the caller decides whether it is worth a line.
//
// Made on first use and never destroyed. On creation it installs its lookup
// as TextureCache's path resolver, so images resolve through the same search
// paths.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvt {

class FileUtils {
 public:
  static FileUtils& getInstance();
  // Back to a fresh instance's state: root = current directory, no search
  // paths, the default writable folder.
  static void resetForTests();

  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

  // A relative root is taken from the current directory. Stored absolute,
  // ending in '/'.
  void setResourceRoot(const std::string& dir);
  std::string getResourceRoot() const;

  // Appends a directory to the lookup order (relative: under the resource
  // root). A path already searched, the root included, is not added again.
  void addSearchPath(const std::string& path);
  // Every searched directory in lookup order, the root first; each absolute
  // and ending in '/'.
  std::vector<std::string> getSearchPaths() const;
  // Drops the added paths; the root stays.
  void clearSearchPaths();

  // An absolute name is returned as it is when the file exists. Otherwise the
  // full path under the first search path holding it; "" when none does.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // The whole file; "" / empty when it is missing or unreadable (the latter
  // is logged).
  std::string getStringFromFile(const std::string& name) const;
  std::vector<uint8_t> getDataFromFile(const std::string& name) const;

  // The folder for the game's own data (settings store, snapshots). The
  // default is $XDG_DATA_HOME/kelvatrope, else ~/.local/share/kelvatrope.
  void setWritablePath(const std::string& dir);
  // Ends in '/'; the folder is created when missing.
  std::string getWritablePath() const;

  // Writes to an absolute path through a temporary file in the same folder
  // and a rename, so a reader never sees half a file. False (and a log line)
  // on a relative path or any I/O failure.
  bool writeStringToFile(const std::string& text, const std::string& path) const;
  bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;

 private:
  static constexpr size_t kMaxRemembered = 8192;

  FileUtils();
  void restoreDefaults();
  std::string resolveLocked(const std::string& searchPath) const;
  std::vector<std::string> searchDirsLocked() const;
  // After any change of root or paths, and after a write.
  void forgetLookupsLocked() const;
  bool writeBytes(const void* data, size_t size, const std::string& path) const;

  mutable std::mutex _mutex;
  std::string _root;                 // absolute, ends in '/'
  std::vector<std::string> _paths;   // as added (relative or absolute), normalised
  std::string _writable;             // absolute, ends in '/'
  // searchDirsLocked() as of the last change; empty until first needed.
  mutable std::vector<std::string> _dirs;
  // Relative name -> full path, "" for a miss.
  mutable std::unordered_map<std::string, std::string> _found;
};

}  // namespace kvt

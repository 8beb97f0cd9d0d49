/*
 * Turns resource names into absolute paths, reads whole files and replaces files on disk. A
 * relative name is tried in the resource root, then in the search paths in the order they were
 * added, and the answer is remembered. Moving the root, changing the search paths or writing a
 * file forgets those answers. One mutex guards this shared state, and the methods ending in Locked
 * rely on their caller for it. Reads go through the lookup, whereas writes demand an absolute
 * path.
 */
#include "kvt/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kvt/base/Log.h"
#include "kvt/render/TextureCache.h"

namespace fs = std::filesystem;

namespace kvt {
namespace {

std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

// Absolute, lexically normal, ending in '/'. A relative path is taken from
// `base` (itself absolute).
std::string directoryUnder(const std::string& base, const std::string& dir) {
  // Purely textual, so the directory need not exist and symbolic links are not followed. With base
  // "/game/", "a/../b" becomes "/game/b/", and an empty `dir` gives the base itself.
  fs::path p(dir);
  if (p.is_relative()) p = fs::path(base) / p;
  return withSlash(p.lexically_normal().string());
}

std::string currentDirectory() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return withSlash(ec ? std::string("/") : cwd.string());
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative variable is passed over, so the result is absolute whatever the
  // environment holds.
  if (xdg && xdg[0] == '/') return directoryUnder("/", std::string(xdg) + "/kelvatrope");
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return directoryUnder("/", std::string(home) + "/.local/share/kelvatrope");
  return "/tmp/kelvatrope/";
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads a whole file into `out`. False on any failure, with errno kept.
template <typename Buffer>
bool readWhole(const std::string& path, Buffer& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size is just a reservation hint: the loop reads until end of file, so a file that reports
  // 0 or grows meanwhile is still read through.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close() may overwrite errno, which the callers turn into their log message.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  // Never destroyed, like every engine singleton: code running at exit can
  // still look files up.
  static FileUtils* instance = new FileUtils();
  return *instance;
}

FileUtils::FileUtils() {
  restoreDefaults();
  // The lambda asks for the instance when it is called, not now: this constructor runs while the
  // static in getInstance() is being initialised, and entering that again from here would be
  // undefined behaviour.
  TextureCache::getInstance().setPathResolver(
      [](const std::string& name) { return FileUtils::getInstance().fullPathForFilename(name); });
}

void FileUtils::resetForTests() {
  FileUtils& f = getInstance();
  std::lock_guard<std::mutex> lock(f._mutex);
  f.restoreDefaults();
}

void FileUtils::restoreDefaults() {
  forgetLookupsLocked();
  _root = currentDirectory();
  _paths.clear();
  _writable = defaultWritablePath();
}

void FileUtils::setResourceRoot(const std::string& dir) {
  std::lock_guard<std::mutex> lock(_mutex);
  forgetLookupsLocked();
  // A relative `dir` is taken from the working directory, not from the previous root, so setting
  // "data" twice does not nest.
  _root = directoryUnder(currentDirectory(), dir);
}

std::string FileUtils::getResourceRoot() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _root;
}

std::string FileUtils::resolveLocked(const std::string& searchPath) const {
  return directoryUnder(_root, searchPath);
}

std::vector<std::string> FileUtils::searchDirsLocked() const {
  std::vector<std::string> dirs;
  dirs.reserve(_paths.size() + 1);
  dirs.push_back(_root);
  for (const std::string& p : _paths) {
    std::string dir = resolveLocked(p);
    // A relative path can come to equal the root (or another entry) only
    // after the root moved; searching it twice would be harmless but noisy.
    bool seen = false;
    for (const std::string& d : dirs) seen = seen || d == dir;
    if (!seen) dirs.push_back(std::move(dir));
  }
  return dirs;
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(_mutex);
  const std::string dir = resolveLocked(path);
  for (const std::string& d : searchDirsLocked()) {
    if (d == dir) return;
  }
  // Kept as given so a relative path follows a later change of root.
  fs::path p(path);
  forgetLookupsLocked();
  // With root "/a/", "mods" is stored as "mods" and searched as "/a/mods/"; once the root is "/b/"
  // it means "/b/mods/".
  _paths.push_back(p.is_relative() ? p.lexically_normal().string() : dir);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return searchDirsLocked();
}

void FileUtils::clearSearchPaths() {
  std::lock_guard<std::mutex> lock(_mutex);
  forgetLookupsLocked();
  _paths.clear();
}

// Both go together: `_dirs` is derived from the root and the search paths, and `_found` from
// `_dirs`. Whatever changes one of those inputs must call this under the same lock.
void FileUtils::forgetLookupsLocked() const {
  _dirs.clear();
  _found.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (name.front() == '/') return isRegularFile(name) ? name : "";
  std::lock_guard<std::mutex> lock(_mutex);
  if (auto it = _found.find(name); it != _found.end()) return it->second;
  // The list holds at least the root once built, so empty can only mean not built yet.
  if (_dirs.empty()) _dirs = searchDirsLocked();
  std::string found;
  for (const std::string& dir : _dirs) {
    std::string candidate = dir + name;
    if (isRegularFile(candidate)) {
      found = std::move(candidate);
      break;
    }
  }
  // Names come from content and code, a few thousand at most; a runaway
  // caller starts the memory over rather than growing it without end.
  if (_found.size() >= kMaxRemembered) _found.clear();
  // A miss is stored too, as an empty string, so asking again for an absent name costs no disk
  // access. A file created other than through writeBytes stays missed until the lookups are
  // forgotten.
  _found.emplace(name, found);
  return found;
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

// An empty result can mean not found, unreadable or an empty file; only the failed read is logged.
std::string FileUtils::getStringFromFile(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) return "";
  std::string text;
  if (!readWhole(path, text)) {
    log("fileutils: cannot read %s: %s", path.c_str(), std::strerror(errno));
    return "";
  }
  return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) return {};
  std::vector<uint8_t> data;
  if (!readWhole(path, data)) {
    log("fileutils: cannot read %s: %s", path.c_str(), std::strerror(errno));
    return {};
  }
  return data;
}

void FileUtils::setWritablePath(const std::string& dir) {
  std::lock_guard<std::mutex> lock(_mutex);
  _writable = dir.empty() ? defaultWritablePath() : directoryUnder(currentDirectory(), dir);
}

std::string FileUtils::getWritablePath() const {
  std::string dir;
  {
    // Copied out so that the disk work below does not hold up lookups in other threads.
    std::lock_guard<std::mutex> lock(_mutex);
    dir = _writable;
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) log("fileutils: cannot create the writable folder %s: %s", dir.c_str(), ec.message().c_str());
  }
  return dir;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
  return writeBytes(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
  return writeBytes(data.data(), data.size(), path);
}

bool FileUtils::writeBytes(const void* data, size_t size, const std::string& path) const {
  if (path.empty() || path.front() != '/' || path.back() == '/') {
    log("fileutils: not writing to '%s': an absolute file path is required", path.c_str());
    return false;
  }
  // Placed beside the target because rename() cannot cross file systems; the process id keeps two
  // processes from sharing a temporary file.
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log("fileutils: cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // write() may take less than asked: if 60 of 100 bytes go out, the next round starts at byte
    // 60 with 40 left.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Flushed before the rename so the new name never points at a file the
  // kernel has not stored yet.
  ok = ok && ::fsync(fd) == 0;
  // Kept at once, since the close() and unlink() below can change errno before it is logged.
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // The switch is atomic: a reader opening `path` gets the old file or the new one, and a failure
  // before this point leaves the old one untouched.
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    log("fileutils: cannot write %s: %s", path.c_str(), std::strerror(err));
  }
  {
    // The new file may be one a remembered lookup missed.
    std::lock_guard<std::mutex> lock(_mutex);
    forgetLookupsLocked();
  }
  return ok;
}

}  // namespace kvt

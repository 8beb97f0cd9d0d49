#pragma once
// The engine's log call. Lines go to stderr and to every capture that is open,
// so tests can assert on what was logged.
#include <functional>
#include <string>
#include <vector>

namespace kvt {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the stderr output (null restores it). Used by the host.
void setLogSink(std::function<void(const std::string&)> sink);

// Collects the lines logged while it lives. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return _lines; }
  // True when some line contains `text`.
  bool contains(const std::string& text) const;
  void clear() { _lines.clear(); }

 private:
  friend void log(const char*, ...);
  std::vector<std::string> _lines;
};

}  // namespace kvt

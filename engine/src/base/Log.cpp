/*
 * Formats a printf-style message, adds it to each live LogCapture, then sends it to the sink or,
 * if none is set, to stderr.
 */
#include "kvt/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace kvt {
namespace {
// A local static is built on first use, so logging works even while other statics are being
// initialised.
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> c;
  return c;
}
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
  // second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  if (n > 0) {
    // One extra byte for the terminator vsnprintf writes; it is cut off again below.
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(n));
  }
  va_end(args);
  for (LogCapture* c : captures()) c->_lines.push_back(line);
  if (sink()) sink()(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = captures();
  // Removed by address, as captures need not end in reverse order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::contains(const std::string& text) const {
  return std::any_of(_lines.begin(), _lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace kvt

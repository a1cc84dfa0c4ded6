/*
 * Formats printf-style messages and sends each to the installed sink, or to stderr without one.
 * The text is built before write takes the lock that guards both the sink and the texts already
 * said.
 */
#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace tt::log {

namespace {

struct Channel {
  std::mutex mutex;
  Sink sink;
  std::set<std::string> said;  // warnOnce's texts so far
};

Channel& channel() {
  static Channel c;
  return c;
}

// Measures on a copy first, because vsnprintf uses up the va_list it is given. "abc" gives n = 3,
// a buffer of 4 for the terminator, then a resize to 3.
std::string format(const char* fmt, va_list args) {
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, again);
  va_end(again);
  if (n <= 0) return {};
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(s.data(), s.size(), fmt, args);
  s.resize(static_cast<size_t>(n));
  return s;
}

void write(Level level, const std::string& text, bool once) {
  Channel& c = channel();
  std::lock_guard<std::mutex> lock(c.mutex);
  // A repeated text stops here, before sink or stderr.
  if (once && !c.said.insert(text).second) return;
  if (c.sink) {
    c.sink(level, text);
    return;
  }
  std::fputs(text.c_str(), stderr);
}

}  // namespace

#define TT_LOG_FORMAT(level, once)             \
  va_list args;                                \
  va_start(args, fmt);                         \
  const std::string text = format(fmt, args);  \
  va_end(args);                                \
  write(level, text, once)

void warn(const char* fmt, ...) { TT_LOG_FORMAT(Level::Warning, false); }
void warnOnce(const char* fmt, ...) { TT_LOG_FORMAT(Level::Warning, true); }
void error(const char* fmt, ...) { TT_LOG_FORMAT(Level::Error, false); }

#undef TT_LOG_FORMAT

void setSink(Sink sink) {
  Channel& c = channel();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.sink = std::move(sink);
  c.said.clear();
}

}  // namespace tt::log

#pragma once
// The game's one log channel. A warning is something worth a developer's look that the game
// carries on through (a scene field out of range, a sound that would not load); an error is
// something that stops what was asked (a file that cannot be read, a bad command line). Both go
// to stderr as written, printf-style, the caller ending the line with "\n"; warnOnce says a
// given text (after formatting) once per run, for what can happen every frame. Safe to call from
// any thread: one message is written whole.
#include <functional>
#include <string>

namespace tt::log {

enum class Level { Warning, Error };

void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests: sees every message in place of stderr while set (an empty sink restores stderr), and
// forgets which texts warnOnce has said. A sink runs under the channel's lock: it must not log.
using Sink = std::function<void(Level, const std::string&)>;
void setSink(Sink sink);

}  // namespace tt::log

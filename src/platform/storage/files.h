#pragma once
// Whole-file reads and writes for the few small files the game keeps. Every write replaces the
// file atomically, so a crash, a kill or a full disk in the middle leaves either the old file or
// the new one, never a mix or an empty file. Failures come back as a message naming the file and
// the step that failed; nothing here throws.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

// Text read from a file, in double quotes, for a message: bytes other than printable ASCII (a
// damaged file may hold a line break or a zero) as \xNN, so the message stays one line.
std::string quotedText(std::string_view text);

// Something (a file, a folder, anything) exists at this path. A dangling symbolic link counts
// as nothing.
bool fileExists(const std::string& path);

// The whole content of a regular file of at most maxBytes bytes. Refuses a folder, a pipe or a
// device (it would block or never end) and a larger file without reading it all. On failure
// returns nothing and, when error is given, sets it to "PATH: what went wrong".
std::optional<std::string> readFile(const std::string& path, size_t maxBytes,
                                    std::string* error = nullptr);

// Replaces the file at path with bytes: writes a temporary file in the same folder, flushes it
// to the disk, renames it over path and flushes the folder. On failure the old file (if any) is
// untouched, the temporary is removed and false comes back with error set. The folder must exist.
bool atomicReplace(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Called with the path after every file that atomicReplace wrote, on the writer's thread; set
// once at start-up. The browser build copies its data folder back to IndexedDB from here (its
// files live in memory until then); elsewhere none is set.
void setReplacedFileHook(std::function<void(const std::string& path)> hook);

// Renames a file that could not be read out of the way, to "PATH.unreadable-YYYYMMDDTHHMMSSZ"
// (UTC; "-2", "-3"... appended when that name is taken), so the player's data is kept for a look
// and the game can start afresh. Returns the new path, or nothing with error set.
std::optional<std::string> moveAside(const std::string& path, std::string* error = nullptr);

}  // namespace tt

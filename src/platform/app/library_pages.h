#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tt {

// Part of the process's memory, whole pages.
struct MemoryRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};

// Where each library loaded so far (the program among them) was loaded.
std::vector<std::uintptr_t> loadedLibraries();

// The pages that the libraries loaded since `before` map read-only from their files: code,
// constants, symbol and relocation tables. Libraries that patch their own code while they are
// linked are left out, since those pages are written.
std::vector<MemoryRange> readOnlyPagesSince(const std::vector<std::uintptr_t>& before);

// Gives the pages of readOnlyPagesSince() back to the system and returns how many bytes that
// was. They hold nothing but the files' bytes, so a page used again is read back from the file
// cache: only what the libraries touch from then on stays in memory. Those libraries stay
// loaded until the game ends. Does nothing where libraries cannot be walked this way.
std::size_t releaseReadOnlyPagesSince(const std::vector<std::uintptr_t>& before);

}  // namespace tt

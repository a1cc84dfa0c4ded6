/*
 * Loads a fixture library, gives back its read-only pages, and checks that the code and constants
 * still read the same while written data survives. The list from loadedLibraries, taken before the
 * load, limits later calls to libraries that arrived after it. Each returned range is compared
 * with the process's own memory map, and the last step checks that the library is still loaded
 * after dlclose.
 */
#include "platform/app/library_pages.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace tt {
namespace {

struct Mapping {
  std::uintptr_t begin = 0, end = 0;
  std::string perms, path;
};

// The mapping of this process that holds `address`, from /proc/self/maps.
Mapping mappingAt(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream in(line);
    std::string range, offset, device, inode;
    Mapping m;
    in >> range >> m.perms >> offset >> device >> inode;
    // Takes the rest of the line after skipping blanks, so a path with spaces stays whole.
    std::getline(in >> std::ws, m.path);
    m.begin = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    m.end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    // The end address is exclusive, which is why the test looks up r.end - 1 for the last byte of
    // a range.
    if (address >= m.begin && address < m.end) return m;
  }
  // Nothing holds the address: the empty path then fails the caller's check for the fixture's
  // name.
  return {};
}

TEST(LibraryPages, ReleasedPagesReadBackFromTheFileAndWrittenDataStays) {
#ifndef __GLIBC__
  GTEST_SKIP() << "libraries are walked and kept loaded with glibc's loader only";
#endif
  const std::vector<std::uintptr_t> before = loadedLibraries();
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(readOnlyPagesSince(before).empty()) << "nothing was loaded since";

  void* library = dlopen(TT_LIBRARY_PAGES_FIXTURE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto* variables = static_cast<int*>(dlsym(library, "fixtureVariables"));
  auto* tableSum = reinterpret_cast<std::uint64_t (*)()>(dlsym(library, "fixtureTableSum"));
  ASSERT_TRUE(variables && tableSum);
  // With 4-byte ints a step of 512 is 2048 bytes, so each 4 KiB page of the 32 KiB gets written.
  // Those values exist only in memory and would be lost if their pages were dropped and reread
  // from the file.
  for (int i = 0; i < 8192; i += 512) variables[i] = 42 + i;
  const std::uint64_t sum = tableSum();

  // Only the new library's pages, and only ones it cannot have written.
  const std::vector<MemoryRange> ranges = readOnlyPagesSince(before);
  ASSERT_FALSE(ranges.empty());
  for (const MemoryRange& r : ranges) {
    ASSERT_LT(r.begin, r.end);
    const Mapping m = mappingAt(r.begin);
    EXPECT_NE(m.path.find("library_pages_fixture"), std::string::npos) << m.path;
    EXPECT_EQ(m.perms.find('w'), std::string::npos) << m.perms << " " << m.path;
    EXPECT_LE(r.end, mappingAt(r.end - 1).end);
    EXPECT_EQ(mappingAt(r.end - 1).perms.find('w'), std::string::npos);
  }

  EXPECT_GT(releaseReadOnlyPagesSince(before), 0u);
  for (int i = 0; i < 8192; i += 512) ASSERT_EQ(variables[i], 42 + i) << "a written page was given back";
  EXPECT_EQ(tableSum(), sum) << "the code or its constants read back differently";
  // Kept loaded: unloaded, its addresses could go to memory that giving back would wipe.
  dlclose(library);
  // RTLD_NOLOAD returns a handle only if the library is already in the process, so this asks
  // without loading it anew.
  void* again = dlopen(TT_LIBRARY_PAGES_FIXTURE, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(again, nullptr);
  // A successful dlopen adds a reference even with RTLD_NOLOAD, so it is paired with a close.
  if (again) dlclose(again);
}

}  // namespace
}  // namespace tt

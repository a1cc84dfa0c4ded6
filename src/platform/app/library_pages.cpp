#include "platform/app/library_pages.h"

#include <algorithm>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tt {

namespace {

struct Walk {
  const std::vector<std::uintptr_t>* before = nullptr;
  std::vector<std::uintptr_t> bases;
  std::vector<MemoryRange> ranges;
};

// Whether the library's code is patched while it is linked, which writes to its read-only pages.
bool patchesItsCode(const dl_phdr_info& info) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info.dlpi_phdr[i];
    if (p.p_type != PT_DYNAMIC) continue;
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + p.p_vaddr); d->d_tag != DT_NULL; ++d)
      if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
  }
  return false;
}

int visit(dl_phdr_info* info, std::size_t, void* data) {
  auto& walk = *static_cast<Walk*>(data);
  walk.bases.push_back(info->dlpi_addr);
  if (!walk.before) return 0;
  if (std::find(walk.before->begin(), walk.before->end(), info->dlpi_addr) != walk.before->end()) return 0;
  if (patchesItsCode(*info)) return 0;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    // Writable segments hold the library's data and what the linker wrote (its relocated
    // constants among them, even once they are made read-only again): never given back.
    if (p.p_type != PT_LOAD || (p.p_flags & PF_W) || p.p_filesz == 0) continue;
    const std::uintptr_t from = info->dlpi_addr + p.p_vaddr;
    // Only the pages wholly inside the file's bytes: the last one may be shared with the next
    // segment.
    const MemoryRange whole{(from + page - 1) & ~(page - 1), (from + p.p_filesz) & ~(page - 1)};
    if (whole.end > whole.begin) walk.ranges.push_back(whole);
  }
  return 0;
}

}  // namespace

std::vector<std::uintptr_t> loadedLibraries() {
  Walk walk;
  dl_iterate_phdr(visit, &walk);
  return walk.bases;
}

std::vector<MemoryRange> readOnlyPagesSince(const std::vector<std::uintptr_t>& before) {
  Walk walk;
  walk.before = &before;
  dl_iterate_phdr(visit, &walk);
  return walk.ranges;
}

std::size_t releaseReadOnlyPagesSince(const std::vector<std::uintptr_t>& before) {
  std::size_t released = 0;
  for (const MemoryRange& r : readOnlyPagesSince(before))
    if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0) released += r.end - r.begin;
  return released;
}

}  // namespace tt

#else

namespace tt {

std::vector<std::uintptr_t> loadedLibraries() { return {}; }
std::vector<MemoryRange> readOnlyPagesSince(const std::vector<std::uintptr_t>&) { return {}; }
std::size_t releaseReadOnlyPagesSince(const std::vector<std::uintptr_t>&) { return 0; }

}  // namespace tt

#endif

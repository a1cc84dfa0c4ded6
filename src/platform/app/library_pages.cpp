#include "platform/app/library_pages.h"

#include <algorithm>

#if defined(__linux__) && defined(__GLIBC__)
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace tt {

namespace {

struct Walk {
  const std::vector<std::uintptr_t>* before = nullptr;  // libraries to leave out
  const std::vector<std::uintptr_t>* only = nullptr;    // and, if given, the only ones to list
  std::vector<std::uintptr_t> bases;
  std::vector<std::string> names;
  std::vector<MemoryRange> ranges;
};

bool among(const std::vector<std::uintptr_t>& bases, std::uintptr_t base) {
  return std::find(bases.begin(), bases.end(), base) != bases.end();
}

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
  if (walk.before && among(*walk.before, info->dlpi_addr)) return 0;
  if (walk.only && !among(*walk.only, info->dlpi_addr)) return 0;
  walk.bases.push_back(info->dlpi_addr);
  walk.names.emplace_back(info->dlpi_name ? info->dlpi_name : "");
  if (!walk.before || patchesItsCode(*info)) return 0;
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
  // A library another thread unloads meanwhile would leave its addresses to whatever is mapped
  // there next, and that would lose its pages. So each library is first kept loaded for good
  // (the GL driver stays for the whole game anyway); one that is already going is left out.
  Walk loaded;
  loaded.before = &before;
  dl_iterate_phdr(visit, &loaded);
  std::vector<std::uintptr_t> kept;
  for (std::size_t i = 0; i < loaded.bases.size(); ++i) {
    if (loaded.names[i].empty()) continue;
    void* handle = dlopen(loaded.names[i].c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (!handle) continue;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_addr == loaded.bases[i])
      kept.push_back(loaded.bases[i]);
    dlclose(handle);
  }
  Walk walk;
  walk.before = &before;
  walk.only = &kept;
  dl_iterate_phdr(visit, &walk);
  std::size_t released = 0;
  for (const MemoryRange& r : walk.ranges)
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

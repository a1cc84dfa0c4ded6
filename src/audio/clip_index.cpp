/*
 * Fills a name-to-position map from part of a clip list, stopping with a warning at the first
 * empty or repeated entry.
 */
#include "audio/clip_index.h"
#include "platform/core/log.h"

#include <cstdio>

void registerClips(const std::vector<tt::AudioClipRef>& clips, size_t first, std::map<std::string, int>& index,
                   const std::string& owner) {
  for (size_t p = first; p < clips.size(); ++p) {
    if (!clips[p]) {
      tt::log::warn("tintoss: %s: SoundFiles[%zu] is empty; it and the clips after it are not registered\n",
                   owner.c_str(), p);
      return;
    }
    const std::string& name = clips[p]->name();
    // emplace leaves an existing entry alone, so the first holder keeps the name: for a, b, a,
    // position 2 is refused.
    if (!index.emplace(name, static_cast<int>(p)).second) {
      tt::log::warn(
                   "tintoss: %s: SoundFiles[%zu] is a second clip named \"%s\"; it and the clips after it "
                   "are not registered\n",
                   owner.c_str(), p, name.c_str());
      return;
    }
  }
}

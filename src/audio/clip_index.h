#pragma once
// The name registry both sound managers keep: sound name -> position of its clip in the list.
#include "platform/audio/audio_clip.h"

#include <map>
#include <string>
#include <vector>

// Adds clips[first..] under their names at their positions in clips. A missing clip or a name
// already registered ends the registration there (with a message naming `owner` and the
// position), and the clips after it stay unregistered: they play nothing.
void registerClips(const std::vector<tt::AudioClipRef>& clips, size_t first, std::map<std::string, int>& index,
                   const std::string& owner);

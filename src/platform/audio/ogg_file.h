#pragma once
// Ogg Vorbis reading (stb_vorbis): the browser build ships its sounds this way, a tenth of the
// WAV files' size. A file it cannot decode gives a message naming the file, as readWav does.
#include "platform/audio/wav_file.h"

#include <string>
#include <string_view>

namespace tt {

// Decodes the bytes of an Ogg Vorbis file to 16-bit samples. On failure returns false and sets
// error to "NAME: what is wrong".
bool parseOgg(std::string_view bytes, const std::string& name, WavData& out, std::string& error);
bool readOgg(const std::string& path, WavData& out, std::string& error);

}  // namespace tt

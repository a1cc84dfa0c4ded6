#pragma once
// data.sav on disk: the whole file read and decoded, or encoded and replaced atomically.
#include "persistence/player_data.h"
#include "persistence/save_codec.h"

#include <string>
#include <string_view>

// The data folder + "/data.sav".
std::string saveFilePath();

// Reads and decodes the file at path. On failure returns false, leaves out as it was and sets
// error to one line naming the file and, for a file that is there but wrong, the byte offset:
// "/home/p/.local/share/tintoss/data.sav: byte 213: starsCount has 60 entries, expected 70".
bool readSaveFile(const std::string& path, DecodedSave& out, std::string& error);

// Encodes the record and replaces the file atomically (platform/storage/files.h): after a crash
// or a failed write the old file is still whole. Returns false with error set on failure.
bool writeSaveFile(const std::string& path, const PlayerData& data, std::string_view libraryName,
                   std::string& error);

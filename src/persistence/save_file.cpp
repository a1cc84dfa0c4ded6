/*
 * Joins the save codec to the disk: a read loads the whole file under a size cap before decoding
 * it, and a write encodes the record in memory before the file is replaced.
 */
#include "persistence/save_file.h"

#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"

std::string saveFilePath() { return tt::dataFolder() + "/data.sav"; }

bool readSaveFile(const std::string& path, DecodedSave& out, std::string& error) {
  std::optional<std::string> bytes = tt::readFile(path, kMaxSaveFileBytes, &error);
  if (!bytes) return false;
  SaveFormatError fault;
  // The decoder reports a fault, not a line of text, so path and offset are added here.
  if (!decodeSave(*bytes, out, fault)) {
    error = path + ": byte " + std::to_string(fault.offset) + ": " + fault.message;
    return false;
  }
  return true;
}

bool writeSaveFile(const std::string& path, const PlayerData& data, std::string_view libraryName,
                   std::string& error) {
  // Reused between saves: a save is a few hundred bytes, written a few times per level.
  thread_local std::string bytes;
  encodeSave(data, libraryName, bytes);
  return tt::atomicReplace(path, bytes, &error);
}

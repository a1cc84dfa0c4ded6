#pragma once
// Reading and writing the save record as the MS-NRBF stream (the .NET binary serialisation
// format) of data.sav. The file written is exactly this record sequence, all little-endian:
//
//   SerializationHeader (0)  RootId 1, HeaderId -1, version 1.0
//   BinaryLibrary (12)       LibraryId 2, LibraryName
//   ClassWithMembersAndTypes (5)  ObjectId 1, "PlayerData", 5 members with their names,
//                            Primitive x4 + PrimitiveArray, Int32 Int32 Int32 Boolean Int32, library 2
//     values: highScoreRat, TimeModeHighScores, sceneNumber (int32 each), isSoundOn (one byte)
//     MemberReference (9) to object 3 for starsCount
//   ArraySinglePrimitive (15) ObjectId 3, Length 70, Int32, then the 70 entries
//   MessageEnd (11)
//
// The reader is meant for files from anywhere (an old version, a hand edit, a damaged disk): it
// finds the class by its name and the members by their names in any order, accepts any library
// name, and checks everything else. It works on the bytes already in memory, never allocates by a
// count from the file and never recurses, and reports a fault as a value, never by throwing.
#include "persistence/player_data.h"

#include <cstddef>
#include <string>
#include <string_view>

struct DecodedSave {
  PlayerData data;
  // The display name of the library that declared the record. Kept so that a file read and
  // saved again comes out byte for byte the same; readers ignore its content.
  std::string libraryName;
};

struct SaveFormatError {
  size_t offset = 0;    // byte offset in the file of the field that is wrong
  std::string message;  // what is wrong, e.g. "MemberCount is 9, PlayerData has 5 members"
};

// Library names longer than this are refused (the real ones are under 100 bytes).
inline constexpr size_t kMaxLibraryNameBytes = 64 * 1024;
// No valid file is larger: the record plus the longest library name accepted.
inline constexpr size_t kMaxSaveFileBytes = 431 + 3 + kMaxLibraryNameBytes;

// The size of the file written for a library name of this many bytes: 431 plus the name's
// length for a name under 128 bytes (one more byte of length prefix per 7 bits after that).
size_t encodedSaveSize(size_t libraryNameBytes);

// Writes the record into out (replacing its content, reusing its capacity).
// libraryName must not be longer than kMaxLibraryNameBytes (asserted).
void encodeSave(const PlayerData& data, std::string_view libraryName, std::string& out);
std::string encodeSave(const PlayerData& data, std::string_view libraryName);

// Decodes a whole file. On success fills out and returns true; on failure fills error and
// leaves out as it was.
bool decodeSave(std::string_view bytes, DecodedSave& out, SaveFormatError& error);

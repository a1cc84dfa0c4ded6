/*
 * Checks that decodeSave and encodeSave agree with the two fixture files byte for byte and with
 * each other, and that input of the wrong shape is refused with an offset and a message. Streams
 * come from three sources: the fixtures, the encoder, and a small builder that writes the format
 * independently and can vary the member order. The failure tests patch or cut a good stream and
 * decode into an output already filled with a sentinel, so a partial write to it would show.
 */
#include "fixtures.h"
#include "persistence/save_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Builds a PlayerData stream by hand, with the members listed in any order: the shape the .NET
// serializer gives a class whose fields are declared in that order.
std::string buildStream(const PlayerData& d, const std::vector<std::string>& order,
                        const std::string& library) {
  // Appends the records in file order: header, library, class, star array, end. Object ids tie
  // them together: the class is object 1, the library is 2 and the array is 3.
  std::string s;
  auto u8 = [&](int v) { s.push_back(static_cast<char>(v)); };
  auto i32 = [&](int32_t v) {
    char b[4];
    // Copies the machine's own byte order, which is the order of the file on a little-endian
    // machine.
    std::memcpy(b, &v, 4);
    s.append(b, 4);
  };
  auto str = [&](const std::string& t) {
    // A length goes out in groups of 7 bits, lowest first, with the high bit set while more
    // follow. 200 becomes 0xC8 0x01, and 66 fits in the single byte 0x42. The loop has no
    // condition at its head, so an empty string still gets its one zero byte.
    for (size_t n = t.size();; n >>= 7) {
      u8(static_cast<int>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0)));
      if (n < 0x80) break;
    }
    s += t;
  };
  // The header record: type 0, root id 1, header id -1, version 1.0. That is 17 bytes, so the
  // library record starts at offset 17.
  u8(0), i32(1), i32(-1), i32(1), i32(0);
  u8(12), i32(2), str(library);
  // The member count comes from the list, so a list with a missing name gives a stream that is
  // consistent in itself but has the wrong count.
  u8(5), i32(1), str("PlayerData"), i32(static_cast<int32_t>(order.size()));
  for (auto& m : order) str(m);
  // Two type lists follow the names, in the same order: first the kind of each member, 7 for an
  // array of primitives and 0 for a primitive, then the primitive type, 1 for Boolean and 8 for
  // Int32. For the array the second list gives the type of its entries.
  for (auto& m : order) u8(m == "starsCount" ? 7 : 0);
  for (auto& m : order) u8(m == "isSoundOn" ? 1 : 8);
  // The id of the library record written above.
  i32(2);
  // The values follow in the order of the names. The stars are not stored here: a reference
  // record, type 9, points to object 3, which comes after the class.
  for (auto& m : order) {
    if (m == "highScoreRat") i32(d.highScoreRat);
    if (m == "TimeModeHighScores") i32(d.TimeModeHighScores);
    if (m == "sceneNumber") i32(d.sceneNumber);
    if (m == "isSoundOn") u8(d.isSoundOn);
    if (m == "starsCount") u8(9), i32(3);
  }
  // The array record: type 15, object id 3, 70 entries of Int32. Record type 11 then ends the
  // stream.
  u8(15), i32(3), i32(70), u8(8);
  for (int v : d.starsCount) i32(v);
  u8(11);
  return s;
}

// The order in which the fixtures and the encoder list the members.
const std::vector<std::string> kFileOrder = {"highScoreRat", "TimeModeHighScores", "sceneNumber",
                                             "isSoundOn", "starsCount"};

// A record unlike the default one and unlike either fixture, to see untouched outputs.
PlayerData sentinelRecord() {
  PlayerData d;
  d.highScoreRat = -5;
  d.sceneNumber = 99;
  d.starsCount.fill(7);
  return d;
}

TEST(SaveCodec, FixturesDecodeToTheirRecordsAndSaveBackToTheSameBytes) {
  const std::pair<const char*, PlayerData> cases[] = {
      {"gs_default.sav", PlayerData{}},
      {"gs_progress.sav", progressRecord()},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const std::string bytes = readBytes(fixturePath(name));
    // 431 bytes plus the 66 of the library name. The numbers have a fixed width, so both fixtures
    // have the same size although their records differ.
    ASSERT_EQ(bytes.size(), 497u);
    DecodedSave got;
    SaveFormatError error;
    ASSERT_TRUE(decodeSave(bytes, got, error)) << "byte " << error.offset << ": " << error.message;
    EXPECT_EQ(got.data, expected);
    EXPECT_EQ(got.libraryName, kGameScriptsLibrary);
    // The library name just read is passed back in, since it is part of the bytes being compared.
    EXPECT_EQ(encodeSave(got.data, got.libraryName), bytes);
  }
}

TEST(SaveCodec, OurOwnFileDecodesAgainAtTheDocumentedSize) {
  PlayerData d = progressRecord();
  // The ends of the 32-bit range and a negative last star show that values pass through as they
  // are, with no range check on the way.
  d.highScoreRat = INT32_MAX;
  d.TimeModeHighScores = INT32_MIN;
  d.starsCount[69] = -1;
  // The lengths lie on both sides of the point where the prefix grows to two bytes, 127 and 128,
  // and at 16384, where it grows to three. A name of 200 gives 431 + 200 + 1 = 632 bytes.
  for (size_t libraryLength : {size_t{0}, size_t{1}, size_t{127}, size_t{128}, size_t{200},
                               size_t{16384}, kMaxLibraryNameBytes}) {
    SCOPED_TRACE(libraryLength);
    const std::string library(libraryLength, 'L');
    const std::string bytes = encodeSave(d, library);
    // 431 + the name for names under 128 bytes; each 7 bits more of length add a prefix byte.
    const size_t prefixExtra = libraryLength < 128 ? 0 : libraryLength < 16384 ? 1 : 2;
    EXPECT_EQ(bytes.size(), 431 + libraryLength + prefixExtra);
    EXPECT_EQ(encodedSaveSize(libraryLength), bytes.size());
    DecodedSave got;
    SaveFormatError error;
    ASSERT_TRUE(decodeSave(bytes, got, error)) << "byte " << error.offset << ": " << error.message;
    EXPECT_EQ(got.data, d);
    EXPECT_EQ(got.libraryName, library);
  }
}

TEST(SaveCodec, AHandBuiltStreamMatchesTheWriter) {
  // Guards the hand builder used below: in file order it must give the writer's bytes.
  EXPECT_EQ(buildStream(progressRecord(), kFileOrder, kGameScriptsLibrary),
            readBytes(fixturePath("gs_progress.sav")));
}

TEST(SaveCodec, MembersInAnyOrderReadTheSame) {
  std::vector<std::string> order = kFileOrder;
  // next_permutation stops after the last order in sorted sequence, so the start must be sorted to
  // meet all 5! = 120 of them. The count at the end guards this.
  std::sort(order.begin(), order.end());
  int permutations = 0;
  do {
    DecodedSave got;
    SaveFormatError error;
    // A different library name as well: the reader takes whatever name the stream carries.
    const std::string bytes = buildStream(progressRecord(), order, "Other, Version=2.0");
    ASSERT_TRUE(decodeSave(bytes, got, error))
        << order[0] << "... byte " << error.offset << ": " << error.message;
    EXPECT_EQ(got.data, progressRecord());
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(permutations, 120);
}

TEST(SaveCodec, EveryTruncationIsAnErrorAndLeavesTheOutputAlone) {
  const std::string bytes = readBytes(fixturePath("gs_progress.sav"));
  // Cuts the stream at each length from 0 to one byte short of the whole, so the cut falls inside
  // each field and between fields as well.
  for (size_t n = 0; n < bytes.size(); ++n) {
    DecodedSave out{sentinelRecord(), "kept"};
    SaveFormatError error;
    ASSERT_FALSE(decodeSave(std::string_view(bytes).substr(0, n), out, error)) << n;
    // The error must point into the part that was there, or at its very end.
    EXPECT_LE(error.offset, n);
    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(out.data, sentinelRecord()) << n;
    EXPECT_EQ(out.libraryName, "kept");
  }
}

// Offsets in gs_progress.sav (66-byte library name):
//   0 header record, 1 RootId, 5 HeaderId, 9 MajorVersion, 13 MinorVersion
//   17 BinaryLibrary, 18 LibraryId, 22 name length, 23 name
//   89 class record, 90 ObjectId, 94 class name, 105 MemberCount, 109 member names
//   174 binary types, 179 primitive types, 184 LibraryId
//   188 highScoreRat, 192 TimeModeHighScores, 196 sceneNumber, 200 isSoundOn
//   201 MemberReference, 202 IdRef
//   206 array record, 207 ObjectId, 211 Length, 215 element type, 216 entries, 496 MessageEnd
TEST(SaveCodec, DamagedFieldsAreErrorsAtTheirOffset) {
  // The bytes of a 32-bit number as they stand in the file, for use as a patch.
  auto le = [](int32_t v) {
    std::string b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  // The place of the damage and the place of the error can differ. A change at 104 turns the last
  // letter of the class name, but the error is given at 94, where that string begins. A wrong
  // reference at 202 shows only at 207, where the array's own id does not match. A patch that is a
  // zero byte is built with a count, because a literal would end at the zero.
  struct Case {
    const char* what;
    size_t patchAt;
    std::string patch;
    size_t errorAt;
    const char* messagePart;
  };
  const Case cases[] = {
      {"not a serialization header", 0, "\x0c", 0, "SerializationHeader"},
      {"major version 2", 9, le(2), 9, "MajorVersion"},
      {"header id", 5, le(0), 5, "HeaderId"},
      {"class where the library belongs", 17, "\x05", 17, "BinaryLibrary"},
      {"library name of 2 GB", 22, "\xff\xff\xff\xff\x07", 22, "LibraryName"},
      {"length prefix of six groups", 22, "\x80\x80\x80\x80\x80\x01", 22, "7-bit"},
      {"root id names another object", 1, le(4), 90, "root"},
      {"wrong class name", 104, "b", 94, "PlayerDatb"},
      {"negative MemberCount", 105, le(-1), 105, "MemberCount"},
      {"huge MemberCount", 105, le(INT32_MAX), 105, "MemberCount"},
      {"unknown member", 110, "x", 109, "xighScoreRat"},
      {"line break in a member name", 110, "\n", 109, "\"\\x0aighScoreRat\""},
      {"zero byte in the class name", 96, std::string(1, '\0'), 94, "\"P\\x00ayerData\""},
      {"isSoundOn not primitive", 177, "\x01", 177, "isSoundOn"},
      {"starsCount not a primitive array", 178, std::string(1, '\0'), 178, "starsCount"},
      {"sceneNumber as Int64", 181, "\x09", 181, "sceneNumber"},
      {"class names another library", 184, le(5), 184, "library"},
      {"isSoundOn byte 2", 200, "\x02", 200, "isSoundOn"},
      {"starsCount null", 201, "\x0a", 201, "null"},
      {"starsCount inline string", 201, "\x06", 201, "MemberReference"},
      {"reference to a missing object", 202, le(4), 207, "refers to object 4"},
      {"self reference", 202, le(1), 202, "itself"},
      {"object array in place of ints", 206, "\x10", 206, "ArraySinglePrimitive"},
      {"negative array length", 211, le(-1), 211, "entries"},
      {"huge array length", 211, le(0x40000000), 211, "entries"},
      {"69 entries", 211, le(69), 211, "entries"},
      {"array of Int64", 215, "\x09", 215, "Int32"},
      {"missing end record", 496, "\x0a", 496, "MessageEnd"},
      {"unknown record in place of the end", 496, "\xc8", 496, "unknown record type 200"},
  };
  const std::string original = readBytes(fixturePath("gs_progress.sav"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = original;
    // Overwrites as many bytes as the patch holds, so the stream keeps its length and the offsets
    // in the table above stay valid.
    bytes.replace(c.patchAt, c.patch.size(), c.patch);
    DecodedSave out{sentinelRecord(), "kept"};
    SaveFormatError error;
    ASSERT_FALSE(decodeSave(bytes, out, error));
    EXPECT_EQ(error.offset, c.errorAt) << error.message;
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
    // One line of plain text, whatever bytes the file holds: it goes into a log line.
    EXPECT_TRUE(std::all_of(error.message.begin(), error.message.end(),
                            [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
        << error.message;
    EXPECT_EQ(out.data, sentinelRecord());
    EXPECT_EQ(out.libraryName, "kept");
  }
}

TEST(SaveCodec, StreamsOfAnotherShapeAreErrors) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* messagePart;
  };
  const PlayerData d = progressRecord();
  // These streams differ in length or in member list, which a patch in place cannot produce. With
  // a name listed twice the count is still 5, so the reader has to notice the repeat itself. With
  // four members the count alone gives it away.
  const std::string good = buildStream(d, kFileOrder, kGameScriptsLibrary);
  const Case cases[] = {
      {"empty file", "", "ends"},
      {"a member listed twice",
       buildStream(d, {"highScoreRat", "highScoreRat", "sceneNumber", "isSoundOn", "starsCount"},
                   kGameScriptsLibrary),
       "twice"},
      {"four members", buildStream(d, {"highScoreRat", "TimeModeHighScores", "sceneNumber",
                                       "starsCount"}, kGameScriptsLibrary),
       "MemberCount is 4"},
      {"a byte after the end", good + '\0', "1 bytes follow"},
      {"two records in one file", good + good, "follow the end record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedSave out{sentinelRecord(), "kept"};
    SaveFormatError error;
    ASSERT_FALSE(decodeSave(c.bytes, out, error));
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
    EXPECT_EQ(out.data, sentinelRecord());
  }
}

}  // namespace

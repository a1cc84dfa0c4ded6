/*
 * Turns a PlayerData into the bytes of a save file and back. Writing computes the exact length
 * first, sizes the buffer once and fills it through Writer, which does no bounds checks, so
 * encodedSaveSize and encodeSave must change together. Reading goes through Reader, which checks
 * bounds and records the offset and text of a fault, and decodeSave walks the records in file
 * order, comparing ids with each other instead of with fixed numbers. Both directions share the
 * kMembers table. The decoded values reach the caller's record only after the last byte has been
 * checked.
 */
#include "persistence/save_codec.h"

#include "platform/storage/files.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// RecordTypeEnumeration values that occur in a save file.
enum Record : uint8_t {
  kSerializationHeader = 0,
  kClassWithMembersAndTypes = 5,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kArraySinglePrimitive = 15,
};
// BinaryTypeEnumeration.
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kBinaryTypePrimitiveArray = 7;
// PrimitiveTypeEnumeration.
constexpr uint8_t kPrimitiveBoolean = 1;
constexpr uint8_t kPrimitiveInt32 = 8;

// These ids are what the writer uses. The reader takes the ids from the file and only requires
// that they agree with each other, so a file numbered differently still loads.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kStarsArrayId = 3;

constexpr std::string_view kClassName = "PlayerData";
constexpr int kMemberCount = 5;

// The record's members in the order this game writes them, with the types the file must give.
struct MemberLayout {
  std::string_view name;
  uint8_t binaryType = 0;
  uint8_t primitiveType = 0;
};
// The position in this table is the member's MemberIndex, and encodeSave writes the values in the
// same order, so a change here has to be made in the enum and in the value block too. For
// starsCount the primitive type is that of the array's elements.
constexpr MemberLayout kMembers[kMemberCount] = {
    {"highScoreRat", kBinaryTypePrimitive, kPrimitiveInt32},
    {"TimeModeHighScores", kBinaryTypePrimitive, kPrimitiveInt32},
    {"sceneNumber", kBinaryTypePrimitive, kPrimitiveInt32},
    {"isSoundOn", kBinaryTypePrimitive, kPrimitiveBoolean},
    {"starsCount", kBinaryTypePrimitiveArray, kPrimitiveInt32},
};
enum MemberIndex { kHighScoreRat, kTimeModeHighScores, kSceneNumber, kIsSoundOn, kStarsCount };

// Gives nullptr for a number without a name here, such as 18. describeRecord handles that, but
// expectRecord appends the result for its wanted type directly, so a type passed there must have a
// case.
const char* recordName(uint8_t type) {
  switch (type) {
    case 0: return "SerializationHeader (0)";
    case 1: return "ClassWithId (1)";
    case 2: return "SystemClassWithMembers (2)";
    case 3: return "ClassWithMembers (3)";
    case 4: return "SystemClassWithMembersAndTypes (4)";
    case 5: return "ClassWithMembersAndTypes (5)";
    case 6: return "BinaryObjectString (6)";
    case 7: return "BinaryArray (7)";
    case 8: return "MemberPrimitiveTyped (8)";
    case 9: return "MemberReference (9)";
    case 10: return "ObjectNull (10)";
    case 11: return "MessageEnd (11)";
    case 12: return "BinaryLibrary (12)";
    case 13: return "ObjectNullMultiple256 (13)";
    case 14: return "ObjectNullMultiple (14)";
    case 15: return "ArraySinglePrimitive (15)";
    case 16: return "ArraySingleObject (16)";
    case 17: return "ArraySingleString (17)";
    case 21: return "MethodCall (21)";
    case 22: return "MethodReturn (22)";
    default: return nullptr;
  }
}

std::string describeRecord(uint8_t type) {
  if (const char* n = recordName(type)) return n;
  return "unknown record type " + std::to_string(type);
}

// ---- writing ----

// Writes into a buffer already sized to the exact file length (encodedSaveSize), so no byte
// costs a capacity check.
class Writer {
 public:
  // The caller keeps the buffer alive and must not resize it while the Writer is in use, because
  // p_ points straight into it.
  explicit Writer(char* p) : p_(p) {}
  char* end() const { return p_; }
  void u8(uint8_t v) { *p_++ = static_cast<char>(v); }
  void i32(int32_t v) {
    std::memcpy(p_, &v, 4);  // little-endian, as the file
    p_ += 4;
  }
  void raw(const void* bytes, size_t n) {
    std::memcpy(p_, bytes, n);
    p_ += n;
  }
  // LengthPrefixedString: the byte length in 7-bit groups, low group first, then the bytes.
  void string(std::string_view s) {
    // A length of 300 becomes the bytes 0xAC 0x02: the low seven bits are 0x2C, marked with 0x80
    // because 2 is left over. The loop runs at least once, so an empty string still writes its
    // single zero length byte.
    size_t n = s.size();
    do {
      uint8_t b = n & 0x7f;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    raw(s.data(), s.size());
  }

 private:
  char* p_;
};

// Must count the same groups as Writer::string writes: 127 gives 1, 128 gives 2 and the longest
// accepted name, 65536, gives 3.
size_t lengthPrefixBytes(size_t n) {
  size_t bytes = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++bytes;
  }
  return bytes;
}

// ---- reading ----

// A cursor over the file's bytes. Every read checks the bytes are there; the first fault is
// kept in the error and all later reads fail, so callers test once per step.
class Reader {
 public:
  // Holds a view and a reference, so both the bytes and the error object must outlive the reader.
  Reader(std::string_view bytes, SaveFormatError& error) : bytes_(bytes), error_(error) {}

  size_t pos() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }

  // Cold and out of line: keeps the reads below small enough to inline into the decoder.
  [[gnu::cold, gnu::noinline]] bool fail(size_t at, std::string message) {
    // The offset is passed in because the cursor has often moved past the bad field by the time
    // its value is judged. Returning false lets a caller report and leave in one statement.
    error_.offset = at;
    error_.message = std::move(message);
    return false;
  }

  bool u8(uint8_t& v, const char* what) {
    if (remaining() < 1) return truncated(what);
    v = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  bool i32(int32_t& v, const char* what) {
    if (remaining() < 4) return truncated(what);
    uint32_t u = 0;
    // Copied rather than read through a cast pointer, since fields follow strings of varying
    // length and so may sit at any alignment.
    std::memcpy(&u, bytes_.data() + pos_, 4);  // the file is little-endian, as is every target
    static_assert(std::endian::native == std::endian::little, "add a byte swap for this target");
    v = static_cast<int32_t>(u);
    pos_ += 4;
    return true;
  }
  // Reads an int32 that must have one value.
  bool expectI32(int32_t want, const char* what) {
    const size_t at = pos_;
    int32_t v = 0;
    if (!i32(v, what)) return false;
    if (v != want)
      return fail(at, std::string(what) + " is " + std::to_string(v) + ", expected " +
                          std::to_string(want));
    return true;
  }
  // A record type byte that must be `want`.
  bool expectRecord(uint8_t want, const char* context) {
    const size_t at = pos_;
    // Tested here and not left to u8, so that the message can name the record that was due. The u8
    // call below then cannot fail, which is why its result is not looked at.
    if (remaining() < 1)
      return fail(at, std::string("the file ends where ") + recordName(want) + " is expected " +
                          context);
    uint8_t type = 0;
    u8(type, context);
    if (type != want)
      return fail(at, std::string("expected ") + recordName(want) + " " + context + ", found " +
                          describeRecord(type));
    return true;
  }
  // Steps over n bytes, returning where they start (the caller copies them once all is checked).
  bool skip(size_t n, const char*& start, const char* what) {
    // Comparing n with what remains, instead of adding it to the position, cannot overflow. pos_
    // never passes the end, so remaining() does not wrap either.
    if (remaining() < n) return truncated(what);
    start = bytes_.data() + pos_;
    pos_ += n;
    return true;
  }
  // LengthPrefixedString. The result views the file's bytes (no copy, no allocation).
  bool string(std::string_view& s, const char* what, size_t maxBytes) {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      if (!u8(b, what)) return false;
      // Five groups at most, and the fifth holds only the top bits of a 31-bit length.
      if (shift == 28 && b > 0x07)
        return fail(at, std::string("the length of ") + what + " is not a valid 7-bit number");
      // Each group lands seven bits higher: 0xAC 0x02 gives 0x2C + (2 << 7) = 300. The check above
      // also rejects a fifth byte with its continuation bit set, so the loop ends after five bytes
      // at the latest and the shift stays below 32.
      length |= static_cast<uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    // The limit comes before the test against the remaining bytes, so an oversized length is
    // reported as such even when the file is short as well.
    if (length > maxBytes)
      return fail(at, std::string(what) + " is " + std::to_string(length) + " bytes, more than " +
                          std::to_string(maxBytes));
    if (length > remaining())
      return fail(at, std::string(what) + " is " + std::to_string(length) + " bytes but the file " +
                          "ends after " + std::to_string(remaining()));
    s = bytes_.substr(pos_, length);
    pos_ += length;
    return true;
  }

 private:
  [[gnu::cold, gnu::noinline]] bool truncated(const char* what) {
    return fail(pos_, std::string("the file ends in the middle of ") + what);
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  SaveFormatError& error_;
};

}  // namespace

size_t encodedSaveSize(size_t libraryNameBytes) {
  // 431 includes a one-byte length prefix, which is taken out and replaced by the real one. The
  // other 430 bytes are 17 for the header, 5 for the library record without its name, 99 for the
  // class, 18 for the values, 290 for the array and 1 for the end. A 20-byte name gives 451, a
  // 200-byte name 632.
  return 431 - 1 + lengthPrefixBytes(libraryNameBytes) + libraryNameBytes;
}

void encodeSave(const PlayerData& data, std::string_view libraryName, std::string& out) {
  assert(libraryName.size() <= kMaxLibraryNameBytes && "a reader would refuse this library name");
  static_assert(std::endian::native == std::endian::little, "add a byte swap for this target");
  static_assert(sizeof(data.starsCount) == PlayerData::kStarSlots * 4);
  // The Writer trusts this number completely: a field added below without being counted in
  // encodedSaveSize would be written past the end of the string.
  const size_t size = encodedSaveSize(libraryName.size());
  out.resize(size);  // every byte is written below
  Writer w(out.data());

  w.u8(kSerializationHeader);
  w.i32(kRootId);
  w.i32(-1);  // HeaderId: no remoting headers
  w.i32(1);   // MajorVersion
  w.i32(0);   // MinorVersion

  w.u8(kBinaryLibrary);
  w.i32(kLibraryId);
  w.string(libraryName);

  w.u8(kClassWithMembersAndTypes);
  w.i32(kRootId);
  w.string(kClassName);
  w.i32(kMemberCount);
  // The format groups the descriptions by kind, all names first, then all binary types, then all
  // primitive types, so this takes three passes and not one pass per member.
  for (const MemberLayout& m : kMembers) w.string(m.name);
  for (const MemberLayout& m : kMembers) w.u8(m.binaryType);
  for (const MemberLayout& m : kMembers) w.u8(m.primitiveType);
  w.i32(kLibraryId);

  w.i32(data.highScoreRat);
  w.i32(data.TimeModeHighScores);
  w.i32(data.sceneNumber);
  w.u8(data.isSoundOn ? 1 : 0);
  // The array is not stored in place. This reference carries its id, and the array record that
  // follows must carry the same one.
  w.u8(kMemberReference);
  w.i32(kStarsArrayId);

  w.u8(kArraySinglePrimitive);
  w.i32(kStarsArrayId);
  w.i32(PlayerData::kStarSlots);
  w.u8(kPrimitiveInt32);
  w.raw(data.starsCount.data(), sizeof(data.starsCount));  // 70 little-endian int32

  w.u8(kMessageEnd);
  // Catches a size that no longer matches the fields, in builds that keep assertions.
  assert(w.end() == out.data() + size);
}

// Allocates a new string for each call; the overload above lets a caller reuse one buffer.
std::string encodeSave(const PlayerData& data, std::string_view libraryName) {
  std::string out;
  encodeSave(data, libraryName, out);
  return out;
}

bool decodeSave(std::string_view bytes, DecodedSave& out, SaveFormatError& error) {
  Reader r(bytes, error);
  // The scalars are gathered here; the 70 entries are copied straight from the file into out
  // once everything has been checked, so out is untouched by a failure.
  int32_t highScoreRat = 0, timeModeHighScores = 0, sceneNumber = 0;
  bool isSoundOn = true;

  // 1. SerializationHeader.
  if (!r.expectRecord(kSerializationHeader, "at the start of a save file")) return false;
  int32_t rootId = 0;
  if (!r.i32(rootId, "RootId")) return false;
  if (!r.expectI32(-1, "HeaderId") || !r.expectI32(1, "MajorVersion") ||
      !r.expectI32(0, "MinorVersion"))
    return false;

  // 2. BinaryLibrary.
  if (!r.expectRecord(kBinaryLibrary, "after the header")) return false;
  int32_t libraryId = 0;
  std::string_view libraryName;
  if (!r.i32(libraryId, "LibraryId") ||
      !r.string(libraryName, "LibraryName", kMaxLibraryNameBytes))
    return false;

  // 3. The root object: ClassWithMembersAndTypes "PlayerData".
  if (!r.expectRecord(kClassWithMembersAndTypes, "after the library")) return false;
  // The start of a field is noted before reading it wherever its value is checked afterwards, so
  // that the error points at the field and not behind it.
  size_t at = r.pos();
  int32_t classId = 0;
  if (!r.i32(classId, "the class's ObjectId")) return false;
  if (classId != rootId)
    return r.fail(at, "the class record is object " + std::to_string(classId) +
                          " but the header names object " + std::to_string(rootId) + " as root");
  at = r.pos();
  std::string_view className;
  if (!r.string(className, "the class name", 1024)) return false;
  if (className != kClassName)
    return r.fail(at, "the root class is " + tt::quotedText(className) + ", not PlayerData");
  at = r.pos();
  int32_t memberCount = 0;
  if (!r.i32(memberCount, "MemberCount")) return false;
  // Has to be exact before the loops below, which fill arrays of kMemberCount entries.
  if (memberCount != kMemberCount)
    return r.fail(at, "MemberCount is " + std::to_string(memberCount) + ", PlayerData has " +
                          std::to_string(kMemberCount) + " members");

  // order[i]: which member the file lists in place i.
  int order[kMemberCount];
  bool seen[kMemberCount] = {};
  // Five names, none unknown and none repeated, must be the five members, so order ends up a
  // permutation and no separate test for a missing member is needed. If the file lists starsCount
  // first, order[0] is 4.
  for (int i = 0; i < kMemberCount; ++i) {
    at = r.pos();
    std::string_view name;
    if (!r.string(name, "a member name", 1024)) return false;
    int found = -1;
    for (int m = 0; m < kMemberCount; ++m)
      if (kMembers[m].name == name) found = m;
    if (found < 0) return r.fail(at, "PlayerData has no member " + tt::quotedText(name));
    if (seen[found]) return r.fail(at, "member " + tt::quotedText(name) + " is listed twice");
    seen[found] = true;
    order[i] = found;
  }
  for (int i = 0; i < kMemberCount; ++i) {
    at = r.pos();
    uint8_t type = 0;
    if (!r.u8(type, "a member's BinaryTypeEnumeration")) return false;
    // The types are listed in the file's order too, so the expected one is looked up through
    // order.
    const MemberLayout& m = kMembers[order[i]];
    if (type != m.binaryType)
      return r.fail(at, "member " + std::string(m.name) + " has binary type " +
                            std::to_string(type) + ", expected " + std::to_string(m.binaryType));
  }
  for (int i = 0; i < kMemberCount; ++i) {
    at = r.pos();
    uint8_t type = 0;
    if (!r.u8(type, "a member's PrimitiveTypeEnumeration")) return false;
    const MemberLayout& m = kMembers[order[i]];
    if (type != m.primitiveType)
      return r.fail(at, "member " + std::string(m.name) + " has primitive type " +
                            std::to_string(type) + ", expected " +
                            std::to_string(m.primitiveType));
  }
  at = r.pos();
  int32_t classLibrary = 0;
  if (!r.i32(classLibrary, "the class's LibraryId")) return false;
  if (classLibrary != libraryId)
    return r.fail(at, "the class names library " + std::to_string(classLibrary) +
                          ", the file declares library " + std::to_string(libraryId));

  // 3a/3b. The member values, in the order the class listed them.
  int32_t starsRef = 0;
  size_t starsRefAt = 0;
  // Only the reference to starsCount is read here, wherever it is listed; its array comes after
  // all five values. Every case must consume exactly its member's bytes, or the following values
  // would be read from the wrong place.
  for (int i = 0; i < kMemberCount; ++i) {
    at = r.pos();
    switch (order[i]) {
      case kHighScoreRat:
        if (!r.i32(highScoreRat, "highScoreRat")) return false;
        break;
      case kTimeModeHighScores:
        if (!r.i32(timeModeHighScores, "TimeModeHighScores")) return false;
        break;
      case kSceneNumber:
        if (!r.i32(sceneNumber, "sceneNumber")) return false;
        break;
      case kIsSoundOn: {
        uint8_t b = 0;
        if (!r.u8(b, "isSoundOn")) return false;
        // A byte such as 2 is refused instead of being taken as true, because saving it again
        // would write 1 and change the file.
        if (b > 1) return r.fail(at, "isSoundOn is " + std::to_string(b) + ", not 0 or 1");
        isSoundOn = b == 1;
        break;
      }
      case kStarsCount: {
        uint8_t type = 0;
        if (!r.u8(type, "the reference to starsCount")) return false;
        if (type == kObjectNull) return r.fail(at, "starsCount is null");
        if (type != kMemberReference)
          return r.fail(at, "expected MemberReference (9) for starsCount, found " +
                                describeRecord(type));
        starsRefAt = r.pos();
        if (!r.i32(starsRef, "the IdRef of starsCount")) return false;
        // The array's id is compared only with this reference, so without the check an array
        // reusing the object's own id would pass.
        if (starsRef == classId)
          return r.fail(starsRefAt, "starsCount refers to the PlayerData object itself");
        break;
      }
    }
  }

  // 4. The array that starsCount refers to.
  if (!r.expectRecord(kArraySinglePrimitive, "for starsCount")) return false;
  at = r.pos();
  int32_t arrayId = 0;
  if (!r.i32(arrayId, "the array's ObjectId")) return false;
  if (arrayId != starsRef)
    return r.fail(at, "the array is object " + std::to_string(arrayId) +
                          " but starsCount refers to object " + std::to_string(starsRef) +
                          " (at byte " + std::to_string(starsRefAt) + ")");
  at = r.pos();
  int32_t length = 0;
  if (!r.i32(length, "the array's Length")) return false;
  // With the length fixed at 70, the size skipped below is a constant 280 bytes and never depends
  // on a number from the file.
  if (length != PlayerData::kStarSlots)
    return r.fail(at, "starsCount has " + std::to_string(length) + " entries, expected " +
                          std::to_string(PlayerData::kStarSlots));
  at = r.pos();
  uint8_t elementType = 0;
  if (!r.u8(elementType, "the array's PrimitiveTypeEnumeration")) return false;
  if (elementType != kPrimitiveInt32)
    return r.fail(at, "starsCount holds primitive type " + std::to_string(elementType) +
                          ", expected Int32 (8)");
  const char* entries = nullptr;
  // entries points into the caller's bytes, and the copy waits until the end record has been
  // checked.
  if (!r.skip(sizeof(PlayerData::starsCount), entries, "the entries of starsCount")) return false;

  // 5. MessageEnd, and nothing after it.
  if (!r.expectRecord(kMessageEnd, "after starsCount")) return false;
  if (r.remaining() != 0)
    return r.fail(r.pos(), std::to_string(r.remaining()) + " bytes follow the end record");

  // No check can fail from here on, which is what keeps out unchanged on every false return above.
  // A new check belongs before this point.
  out.data.highScoreRat = highScoreRat;
  out.data.TimeModeHighScores = timeModeHighScores;
  out.data.sceneNumber = sceneNumber;
  out.data.isSoundOn = isSoundOn;
  // 70 little-endian int32: the layout of the array in memory.
  std::memcpy(out.data.starsCount.data(), entries, sizeof(out.data.starsCount));
  // The name is copied because the view refers to the caller's buffer.
  out.libraryName.assign(libraryName);
  return true;
}

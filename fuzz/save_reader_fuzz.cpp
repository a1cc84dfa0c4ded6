// libFuzzer target for the save file reader: any bytes must give a record or an error value,
// never a crash, a hang, an out-of-bounds read or an exception; and a record read must survive
// being written and read again unchanged.
#include "persistence/save_codec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DecodedSave save;
  SaveFormatError error;
  if (!decodeSave(bytes, save, error)) {
    if (error.message.empty() || error.offset > size) std::abort();
    return 0;
  }
  const std::string again = encodeSave(save.data, save.libraryName);
  DecodedSave reread;
  if (!decodeSave(again, reread, error)) std::abort();
  if (!(reread.data == save.data) || reread.libraryName != save.libraryName) std::abort();
  return 0;
}

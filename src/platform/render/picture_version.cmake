# Writes picture_version.h: a hash of the sources that draw the game's pictures (textures,
# sprites, the glyph atlas), so a picture cached by another build of them is never used.
# cmake -DOUT=file.h -DSOURCES="a;b;c" -P picture_version.cmake
set(all "")
foreach(src ${SOURCES})
  file(SHA256 ${src} h)
  string(APPEND all ${h})
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING ${digest} 0 16 short)
set(text "#pragma once\n// Generated from the picture sources' contents (picture_version.cmake).\n#include <cstdint>\nnamespace tt {\ninline constexpr uint64_t kPictureGeneratorVersion = 0x${short}ull;\n}\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()

/*
 * Converts alignments to and from their names through one table indexed by the enum's value.
 */
#include "platform/ui/rect.h"

namespace tt {

namespace {
// The order must match TextAnchor's, since both lookups treat the index as the enum value.
const char* const kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

const char* textAnchorName(TextAnchor a) { return kAnchorNames[static_cast<int>(a)]; }

bool parseTextAnchor(const std::string& name, TextAnchor& out) {
  for (int i = 0; i < 9; ++i)
    if (name == kAnchorNames[i]) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  return false;
}

}  // namespace tt

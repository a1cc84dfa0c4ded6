#pragma once
// How the UI's own value types read and write in scene files and scripts (registry.h).
#include "platform/core/registry.h"
#include "platform/ui/rect.h"

namespace tt::detail {
// Alignments are written by name in scene files ("MiddleCenter").
template <>
struct FieldTraits<TextAnchor> {
  static constexpr FieldKind kind = FieldKind::String;
  static FieldValue get(const TextAnchor& v) { return std::string(textAnchorName(v)); }
  static bool set(TextAnchor& v, const FieldValue& x) {
    auto* s = std::get_if<std::string>(&x);
    return s && parseTextAnchor(*s, v);
  }
};
}  // namespace tt::detail

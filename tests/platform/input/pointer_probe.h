#pragma once
// A component that logs the pointer callbacks it receives into the test's own list, which
// outlives the object.
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace tt::test {

class PointerProbe : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  void OnMouseDown() override { out->push_back("down"); }
  void OnMouseDrag() override { out->push_back("drag"); }
  void OnMouseUp() override { out->push_back("up"); }
};

}  // namespace tt::test

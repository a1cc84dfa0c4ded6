#pragma once
// Integer animation parameters. Scene data names the states a value stands for; the renderer
// and effects read the values. No clips are played by the engine itself.
#include "platform/core/component.h"

#include <map>
#include <string>

namespace tt {

class Registry;

class Animator : public Component {
 public:
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
  }
  const std::map<std::string, int>& integers() const { return ints_; }

 private:
  std::map<std::string, int> ints_;
};

// Registers the components that platform/core itself provides (Animator).
void registerCoreComponents(Registry& r);

}  // namespace tt

#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"

#include <cstdio>

namespace tt {

Selectable::State Selectable::state() const {
  if (!interactable) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::Awake() {
  // Bad bindings come from the scene file; say so once, when the widget comes alive.
  std::vector<std::pair<std::string, Bindings>> events;
  listBindings(events);
  std::vector<std::string> problems;
  for (auto& [field, b] : events) checkBindings(*this, field, b, problems);
  for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
}

}  // namespace tt

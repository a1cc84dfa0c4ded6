#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_rules.h"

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
  std::vector<SceneFinding> problems;
  for (auto& [field, b] : events) checkBindings(*this, field, b, problems);
  for (auto& p : problems)
    tt::log::warn("%s: %s: %s\n", gameObject().path().c_str(), p.field.c_str(), p.message.c_str());
}

}  // namespace tt

#include "platform/ui/actions.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/selectable.h"

namespace tt {

Actions& Actions::global() {
  static Actions a;
  return a;
}

void Actions::insert(Action a) {
  std::string key = a.name;
  byName_[key] = std::make_unique<Action>(std::move(a));
}

const Action* Actions::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

void invokeBindings(const Bindings& b) {
  // Copies: a call may change the widget's lists (or load a scene, which waits for the frame end).
  const std::vector<Ref<GameObject>> targets = *b.targets;
  const std::vector<std::string> methods = *b.methods;
  for (size_t i = 0; i < methods.size() && i < targets.size(); ++i) {
    const Action* a = Actions::global().find(methods[i]);
    GameObject* g = targets[i].get();
    if (!a || !g || g->destroyRequested()) continue;
    if (Component* c = a->findOn(*g)) a->call(*c);
  }
}

void checkBindings(const Component& owner, const std::string& eventField, const Bindings& b,
                   std::vector<std::string>& problems) {
  const std::string typeName = owner.type() ? owner.type()->name : std::string("widget");
  const std::string where = owner.gameObject().path() + ": " + typeName + ".";
  const std::string targetsField = eventField + "Targets", methodsField = eventField + "Methods";
  if (b.targets->size() != b.methods->size())
    problems.push_back(where + methodsField + ": " + std::to_string(b.methods->size()) +
                       " methods for " + std::to_string(b.targets->size()) + " targets in " +
                       typeName + "." + targetsField);
  for (size_t i = 0; i < b.methods->size(); ++i) {
    const std::string& m = (*b.methods)[i];
    const std::string at = where + methodsField + "[" + std::to_string(i) + "]";
    const Action* a = Actions::global().find(m);
    if (!a) {
      problems.push_back(at + ": \"" + m + "\" is not an operation a widget can call");
      continue;
    }
    if (i >= b.targets->size()) continue;
    GameObject* g = (*b.targets)[i].get();
    if (!g)
      problems.push_back(where + targetsField + "[" + std::to_string(i) + "]: no target object");
    else if (!a->findOn(*g))
      problems.push_back(at + ": the target " + g->path() + " has no component for \"" + m + "\"");
  }
}

std::vector<std::string> checkUIBindings(const Engine& engine) {
  std::vector<std::string> problems;
  std::vector<std::pair<std::string, Bindings>> events;
  for (auto& o : engine.objects())
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
        events.clear();
        s->listBindings(events);
        for (auto& [field, b] : events) checkBindings(*s, field, b, problems);
      }
  return problems;
}

}  // namespace tt

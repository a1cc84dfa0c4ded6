#pragma once
// Operations that scene files may bind to widget events, by name:
//
//   tt::Actions::global().add("GameManager.PauseGame", &GameManager::PauseGame);
//
// and in the scene file, on a Button:
//
//   { "type": "Button", "onClickTargets": ["@controller"], "onClickMethods": ["GameManager.PauseGame"] }
//
// Entry i calls method i on the component of the named type on target i. The widgets run
// these scene-set calls first, then the handlers code added (UIEvent), on each event.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tt {

class Engine;

struct Action {
  std::string name;  // "Type.Method"
  std::function<Component*(GameObject&)> findOn;  // the component the call goes to
  std::function<void(Component&)> call;
};

class Actions {
 public:
  static Actions& global();

  // Adding a name again replaces it (the register functions may run twice).
  template <class T>
  Actions& add(std::string name, void (T::*method)()) {
    Action a;
    a.name = std::move(name);
    a.findOn = [](GameObject& g) -> Component* { return g.getComponent<T>(); };
    a.call = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    insert(std::move(a));
    return *this;
  }

  const Action* find(std::string_view name) const;

 private:
  void insert(Action a);
  std::unordered_map<std::string, std::unique_ptr<Action>> byName_;
};

// The scene-set calls of one event of one widget. Copies of a template keep their bindings;
// targets inside the copied tree name the copy's own objects.
struct Bindings {
  const std::vector<Ref<GameObject>>* targets;
  const std::vector<std::string>* methods;
};

// Runs the bound calls. An entry that cannot run (unknown action, no target, target without
// that component) is skipped; checkBindings reports those.
void invokeBindings(const Bindings& b);

// One line per bad entry, naming the widget's object path and the field ("Button.onClickMethods[1]").
void checkBindings(const Component& owner, const std::string& eventField, const Bindings& b,
                   std::vector<std::string>& problems);

// Every widget binding of every object in the engine (templates and inactive ones included),
// for `tintoss check-scenes` and for the widgets' own check when they come alive.
std::vector<std::string> checkUIBindings(const Engine& engine);

}  // namespace tt

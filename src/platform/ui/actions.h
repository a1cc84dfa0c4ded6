#pragma once
// Operations that scene files may bind to widget events, by name. An operation takes nothing
// or one constant argument: true/false, a whole number, a text or a scene object.
//
//   tt::Actions::global().add("GameManager.PauseGame", &GameManager::PauseGame);
//   tt::Actions::global().add("MainMenu.SelectMode", &MainMenu::SelectMode);  // void (bool)
//   tt::Actions::global().add("LevelSelect.LoadLevel", &LevelSelect::LoadLevel);  // void (int)
//
// and in the scene file, on a Button:
//
//   { "type": "Button", "onClickTargets": ["@controller", "@menu"],
//     "onClickMethods": ["GameManager.PauseGame", "MainMenu.SelectMode(true)"] }
//
// Entry i calls method i on the component of the named type on target i. An argument is
// written in parentheses after the name: `true` or `false`, a whole number (`LoadLevel(12)`),
// a text, bare (`Show(settings)`) or in double quotes (`Show("two words")`), or an object:
// `self` (the widget's own object, `howToPlayMenu.NextBtn(self)`) or a path from the root
// (`Canvas/HowTo/Next`), found when the call runs. The widgets run these scene-set calls
// first, then the handlers code added (UIEvent), on each event.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tt {

class Engine;
struct SceneFinding;

enum class ArgKind { None, Bool, Int, Text, Object };
// An Object argument reads as its text ("self" or a path) until the call runs, then as the object.
using ActionArg = std::variant<std::monostate, bool, int, std::string, GameObject*>;

struct Action {
  std::string name;  // "Type.Method"
  ArgKind arg = ArgKind::None;
  std::function<Component*(GameObject&)> findOn;  // the component the call goes to
  std::function<void(Component&, const ActionArg&)> call;
};

// A call as written: "Type.Method" or "Type.Method(ARG)", split but not yet checked against
// the operations (code-added handlers may name calls no scene binds).
struct CallText {
  std::string name;
  bool hasArg = false;
  std::string arg;  // as written between the parentheses, spaces trimmed
};
bool splitCall(std::string_view text, CallText& out, std::string& why);

// A call resolved against the registered operations, its argument read as the operation's type.
struct BoundCall {
  const Action* action = nullptr;
  ActionArg arg;
};

class Actions {
 public:
  static Actions& global();

  // Adding a name again replaces it (the register functions may run twice).
  template <class T>
  Actions& add(std::string name, void (T::*method)()) {
    return addAction<T>(std::move(name), ArgKind::None, [method](T& t, const ActionArg&) { (t.*method)(); });
  }
  template <class T>
  Actions& add(std::string name, void (T::*method)(bool)) {
    return addAction<T>(std::move(name), ArgKind::Bool,
                  [method](T& t, const ActionArg& a) { (t.*method)(std::get<bool>(a)); });
  }
  template <class T>
  Actions& add(std::string name, void (T::*method)(int)) {
    return addAction<T>(std::move(name), ArgKind::Int,
                  [method](T& t, const ActionArg& a) { (t.*method)(std::get<int>(a)); });
  }
  template <class T>
  Actions& add(std::string name, void (T::*method)(const std::string&)) {
    return addAction<T>(std::move(name), ArgKind::Text,
                  [method](T& t, const ActionArg& a) { (t.*method)(std::get<std::string>(a)); });
  }
  template <class T>
  Actions& add(std::string name, void (T::*method)(std::string)) {
    return addAction<T>(std::move(name), ArgKind::Text,
                  [method](T& t, const ActionArg& a) { (t.*method)(std::get<std::string>(a)); });
  }
  template <class T>
  Actions& add(std::string name, void (T::*method)(GameObject*)) {
    return addAction<T>(std::move(name), ArgKind::Object, [method](T& t, const ActionArg& a) {
      auto* g = std::get_if<GameObject*>(&a);
      (t.*method)(g ? *g : nullptr);
    });
  }

  const Action* find(std::string_view name) const;

  // Resolves "Type.Method(ARG)": false with `why` ("\"X\" is not an operation a widget can
  // call", "X takes a whole number, not \"abc\"") when it cannot run.
  bool bind(std::string_view text, BoundCall& out, std::string& why) const;

 private:
  template <class T, class Fn>
  Actions& addAction(std::string name, ArgKind kind, Fn fn) {
    Action a;
    a.name = std::move(name);
    a.arg = kind;
    a.findOn = [](GameObject& g) -> Component* { return g.getComponent<T>(); };
    a.call = [fn](Component& c, const ActionArg& arg) { fn(static_cast<T&>(c), arg); };
    insert(std::move(a));
    return *this;
  }
  void insert(Action a);
  std::unordered_map<std::string, std::unique_ptr<Action>> byName_;
};

// Reads ARG as `kind` wants it; false with `why` when it does not fit.
bool parseArg(ArgKind kind, const CallText& call, ActionArg& out, std::string& why);
const char* argKindName(ArgKind kind);

// The text of a call, in the form scene files and scripts write: callText("Menu.Show", 3) is
// "Menu.Show(3)"; a text argument is quoted when it needs to be.
std::string callText(const std::string& name);
std::string callText(const std::string& name, bool arg);
std::string callText(const std::string& name, int arg);
std::string callText(const std::string& name, const std::string& arg);
inline std::string callText(const std::string& name, const char* arg) { return callText(name, std::string(arg)); }

// Whether two written calls mean the same call: same name and the same argument, read as the
// operation's type when it is a registered one ("Load(012)" is "Load(12)"), else as text.
bool sameCall(const CallText& a, const CallText& b);

// The scene-set calls of one event of one widget. Copies of a template keep their bindings;
// targets inside the copied tree name the copy's own objects.
struct Bindings {
  const std::vector<Ref<GameObject>>* targets;
  const std::vector<std::string>* methods;
  const Component* owner = nullptr;  // the widget, whose object `self` names
};

// The object an Object argument names ("self": the owner's object; else a path from the
// root, inactive objects included), or null.
GameObject* argumentObject(const std::string& text, const Component* owner);

// Runs the bound calls. An entry that cannot run (unknown action, bad argument, no target,
// target without that component) is skipped; checkBindings reports those.
void invokeBindings(const Bindings& b);

// One finding per bad entry, on the widget, naming the field ("Button.onClickMethods[1]").
void checkBindings(const Component& owner, const std::string& eventField, const Bindings& b,
                   std::vector<SceneFinding>& problems);

// Every widget binding of every object in the engine (templates and inactive ones included),
// as "path: field: message" lines, for the widgets' own check when they come alive and tests.
std::vector<std::string> checkUIBindings(const Engine& engine);
// The same as findings, for `tintoss check-scenes` (registerUIComponents adds it as a scene rule).
void checkUIBindings(const Engine& engine, std::vector<SceneFinding>& problems);

}  // namespace tt

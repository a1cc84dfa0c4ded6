/*
 * Turns the call texts stored on widgets into member calls on components, and reports the texts
 * that cannot run. splitCall cuts a text into a name and a raw argument; Actions::bind looks the
 * name up and has parseArg read the argument as the registered kind. invokeBindings and
 * checkBindings both go through bind, the one running what resolves and skipping the rest, the
 * other collecting findings. Operations must be registered before either runs, or their names
 * count as unknown. callText goes the other way and writes a call that splitCall and readText can
 * read back.
 */
#include "platform/ui/actions.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/ui/selectable.h"

#include <cctype>
#include <charconv>

namespace tt {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool isIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  return true;
}

// A text argument: "..." with \" and \\ inside, or the bare text.
bool readText(std::string_view s, std::string& out) {
  if (s.empty() || s[0] != '"') {
    out = s;
    return true;
  }
  out.clear();
  for (size_t i = 1; i < s.size(); ++i) {
    // A backslash takes the next character as it is, so \n yields the letter n.
    if (s[i] == '\\' && i + 1 < s.size()) {
      out += s[++i];
    } else if (s[i] == '"') {
      // The closing quote has to be the last character: "a"b is refused.
      return i + 1 == s.size();
    } else {
      out += s[i];
    }
  }
  return false;  // no closing quote
}

}  // namespace

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "true or false";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object (self or a path)";
  }
  return "?";
}

bool splitCall(std::string_view text, CallText& out, std::string& why) {
  out = CallText{};
  std::string_view s = trim(text);
  std::string_view name = s;
  if (const size_t open = s.find('('); open != std::string_view::npos) {
    if (s.back() != ')') {
      why = "\"" + std::string(text) + "\": the argument's \")\" is missing";
      return false;
    }
    name = trim(s.substr(0, open));
    // For Menu.Show( 3 ) the parenthesis is at index 9 of 14 characters, so 14 - 9 - 2 = 3
    // characters are cut out and trimmed to "3".
    const std::string_view arg = trim(s.substr(open + 1, s.size() - open - 2));
    // Empty parentheses count as no argument, while a pair of quotes is an argument whose text is
    // empty.
    out.hasArg = !arg.empty();
    out.arg = arg;
  }
  // An identifier holds no dot, so splitting at the first one refuses A.B.C.
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || !isIdentifier(name.substr(0, dot)) || !isIdentifier(name.substr(dot + 1))) {
    why = "\"" + std::string(text) + "\" is not Type.Operation or Type.Operation(ARGUMENT)";
    return false;
  }
  out.name = name;
  return true;
}

bool parseArg(ArgKind kind, const CallText& call, ActionArg& out, std::string& why) {
  auto wrong = [&] {
    why = call.name + " takes " + argKindName(kind) +
          (call.hasArg ? ", not \"" + call.arg + "\"" : std::string(" in parentheses"));
    return false;
  };
  if (kind == ArgKind::None) {
    out = std::monostate{};
    return call.hasArg ? wrong() : true;
  }
  if (!call.hasArg) return wrong();
  switch (kind) {
    case ArgKind::Bool:
      if (call.arg != "true" && call.arg != "false") return wrong();
      out = call.arg == "true";
      return true;
    case ArgKind::Int: {
      int v = 0;
      const char* b = call.arg.data();
      const char* e = b + call.arg.size();
      // from_chars takes a minus sign but no plus, so a plus is stepped over.
      if (b != e && *b == '+') ++b;
      auto [p, ec] = std::from_chars(b, e, v);
      // 12a stops at the a and leaves p short of e; a number too large for int sets ec.
      if (ec != std::errc() || p != e) return wrong();
      out = v;
      return true;
    }
    case ArgKind::Text:
    case ArgKind::Object: {
      std::string t;
      // An empty quoted text is a valid Text but cannot name an object.
      if (!readText(call.arg, t) || (kind == ArgKind::Object && t.empty())) return wrong();
      out = std::move(t);
      return true;
    }
    case ArgKind::None: break;
  }
  return wrong();
}

std::string callText(const std::string& name) { return name; }
// A string literal converts to bool more readily than to std::string; the const char* overload in
// the header keeps such calls from landing here.
std::string callText(const std::string& name, bool arg) { return name + (arg ? "(true)" : "(false)"); }
std::string callText(const std::string& name, int arg) { return name + "(" + std::to_string(arg) + ")"; }
std::string callText(const std::string& name, const std::string& arg) {
  // Quoted when the bare form would read differently: spaces at the ends, quotes, parentheses.
  const bool bare = !arg.empty() && trim(arg) == arg && arg.find_first_of("\"()\\") == std::string::npos;
  if (bare) return name + "(" + arg + ")";
  // An empty argument is quoted as well, since Name() would read back as no argument.
  std::string q = "\"";
  for (char ch : arg) {
    if (ch == '"' || ch == '\\') q += '\\';
    q += ch;
  }
  return name + "(" + q + "\")";
}

bool sameCall(const CallText& a, const CallText& b) {
  if (a.name != b.name) return false;
  if (const Action* act = Actions::global().find(a.name)) {
    ActionArg x, y;
    std::string why;
    // Both arguments must fit the operation, so a call with a bad argument does not even equal
    // itself. Object arguments are compared as text: self and the path of the same object differ.
    return parseArg(act->arg, a, x, why) && parseArg(act->arg, b, y, why) && x == y;
  }
  if (a.hasArg != b.hasArg) return false;
  std::string x, y;
  // When either quoted text is malformed, the raw arguments are compared instead.
  if (!readText(a.arg, x) || !readText(b.arg, y)) return a.arg == b.arg;
  return x == y;
}

Actions& Actions::global() {
  static Actions a;
  return a;
}

void Actions::insert(Action a) {
  std::string key = a.name;
  // Replacing a name destroys the old Action, so pointers got earlier from find or bind for that
  // name must not be used afterwards. Adding other names leaves them valid, as each Action has its
  // own allocation.
  byName_[key] = std::make_unique<Action>(std::move(a));
}

const Action* Actions::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

bool Actions::bind(std::string_view text, BoundCall& out, std::string& why) const {
  CallText call;
  if (!splitCall(text, call, why)) return false;
  // out is filled in step by step, so after a false return its contents are not to be used.
  out.action = find(call.name);
  if (!out.action) {
    why = "\"" + std::string(text) + "\" is not an operation a widget can call";
    return false;
  }
  return parseArg(out.action->arg, call, out.arg, why);
}

GameObject* argumentObject(const std::string& text, const Component* owner) {
  if (text == "self") return owner ? &owner->gameObject() : nullptr;
  Engine* e = Engine::currentOrNull();
  return e ? e->findByPath(text) : nullptr;
}

void invokeBindings(const Bindings& b) {
  // Copies: a call may change the widget's lists (or load a scene, which waits for the frame end).
  const std::vector<Ref<GameObject>> targets = *b.targets;
  const std::vector<std::string> methods = *b.methods;
  // With lists of unequal length, the surplus entries of the longer one are ignored.
  for (size_t i = 0; i < methods.size() && i < targets.size(); ++i) {
    BoundCall call;
    std::string why;
    // Looked up at this entry's turn, so an object destroyed by an earlier call in the list is
    // noticed.
    GameObject* g = targets[i].get();
    if (!Actions::global().bind(methods[i], call, why) || !g || g->destroyRequested()) continue;
    // The text is swapped for the object just before the call. If nothing is found the operation
    // still runs, with a null pointer.
    if (call.action->arg == ArgKind::Object) call.arg = argumentObject(std::get<std::string>(call.arg), b.owner);
    if (Component* c = call.action->findOn(*g)) call.action->call(*c, call.arg);
  }
}

void checkBindings(const Component& owner, const std::string& eventField, const Bindings& b,
                   std::vector<SceneFinding>& problems) {
  const std::string typeName = owner.type() ? owner.type()->name : std::string("widget");
  const std::string targetsField = typeName + "." + eventField + "Targets";
  const std::string methodsField = typeName + "." + eventField + "Methods";
  if (b.targets->size() != b.methods->size())
    problems.push_back({&owner, methodsField,
                        std::to_string(b.methods->size()) + " methods for " +
                            std::to_string(b.targets->size()) + " targets in " + targetsField});
  for (size_t i = 0; i < b.methods->size(); ++i) {
    const std::string& m = (*b.methods)[i];
    const std::string at = methodsField + "[" + std::to_string(i) + "]";
    BoundCall call;
    std::string why;
    if (!Actions::global().bind(m, call, why)) {
      problems.push_back({&owner, at, why});
      continue;
    }
    // No continue here: the target is checked as well, so one entry can give two findings.
    if (call.action->arg == ArgKind::Object && !argumentObject(std::get<std::string>(call.arg), &owner))
      problems.push_back({&owner, at, "no object at \"" + std::get<std::string>(call.arg) + "\" for " + call.action->name});
    // The size mismatch above already reports methods that have no target entry.
    if (i >= b.targets->size()) continue;
    GameObject* g = (*b.targets)[i].get();
    if (!g)
      problems.push_back({&owner, targetsField + "[" + std::to_string(i) + "]", "no target object"});
    else if (!call.action->findOn(*g))
      problems.push_back({&owner, at, "the target " + g->path() + " has no component for \"" + m + "\""});
  }
}

void checkUIBindings(const Engine& engine, std::vector<SceneFinding>& problems) {
  std::vector<std::pair<std::string, Bindings>> events;
  for (auto& o : engine.objects())
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
        // The list is shared by all widgets; without clearing it, one widget's bindings would be
        // reported on the next.
        events.clear();
        s->listBindings(events);
        for (auto& [field, b] : events) checkBindings(*s, field, b, problems);
      }
}

std::vector<std::string> checkUIBindings(const Engine& engine) {
  std::vector<SceneFinding> found;
  checkUIBindings(engine, found);
  std::vector<std::string> lines;
  for (const SceneFinding& f : found) {
    // The cast holds because checkBindings sets where to the owning Component in each finding it
    // adds.
    auto* c = static_cast<const Component*>(f.where);
    lines.push_back(c->gameObject().path() + ": " + f.field + ": " + f.message);
  }
  return lines;
}

}  // namespace tt

/*
 * Reads a dotted query against the live game and answers in JSON. The text is first cut into
 * segments; these can be checked against the registry alone, or walked through real objects from
 * the first component of the named type. The walk is a recursion between two functions: one steps
 * through an object or component by name, the other takes a field's value and either follows it as
 * a reference or ends there. Nothing is kept between calls, and each step that returns false
 * leaves its message in `why`.
 */
#include "platform/app/script_query.h"

#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tt::script_query {

namespace {

using Json = nlohmann::json;

}  // namespace


Json refJson(Object* o) {
  // An empty reference becomes JSON null; a component reads as its object's path, a colon and its
  // type name.
  if (!o) return nullptr;
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().path() + ":" + (c->type() ? c->type()->name : "?");
  return "?";
}

Json toJson(const FieldValue& v) {
  struct Visitor {
    Json operator()(int64_t x) const { return x; }
    Json operator()(double x) const { return x; }
    Json operator()(bool x) const { return x; }
    Json operator()(const std::string& x) const { return x; }
    Json operator()(const Vec2& x) const { return {x.x, x.y}; }
    Json operator()(const Vec3& x) const { return {x.x, x.y, x.z}; }
    Json operator()(const Color& x) const { return {x.r, x.g, x.b, x.a}; }
    Json operator()(Object* o) const { return refJson(o); }
  };
  return std::visit(Visitor{}, v);
}

// ---- dump queries: Type.field[.field...], a list entry as field[i] ----

bool splitQuery(const std::string& q, std::vector<Segment>& out, std::string& why) {
  // Getline yields no empty last part for "A.b.", so the trailing dot is tested separately at the
  // end. An empty query fails on the segment count first, which keeps q.back() off an empty
  // string.
  out.clear();
  std::istringstream in(q);
  std::string part;
  while (std::getline(in, part, '.')) {
    Segment s;
    if (const size_t b = part.find('['); b != std::string::npos) {
      // For "cans[12]" b is 4 and the size 8, so 2 characters are taken: "12". For "cans[" the
      // count wraps round to the largest size_t and substr gives an empty string, which is refused
      // below. At most six digits pass, so stoul cannot overflow.
      const std::string digits = part.substr(b + 1, part.size() - b - 2);
      if (part.back() != ']' || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
          digits.size() > 6) {
        why = "\"" + q + "\": \"" + part + "\" is not field[INDEX]";
        return false;
      }
      s.indexed = true;
      s.index = std::stoul(digits);
      // Cuts the bracket off the name; a bare "[3]" leaves nothing and is refused next.
      part.resize(b);
    }
    if (part.empty()) {
      why = "\"" + q + "\" is not Component.field[.field...]";
      return false;
    }
    s.name = part;
    out.push_back(std::move(s));
  }
  if (out.size() < 2 || q.back() == '.') {
    why = "\"" + q + "\" is not Component.field[.field...]";
    return false;
  }
  return true;
}

// The walk has a branch for each of these names; one added only here would pass the check and then
// be looked up as a component type.
bool isObjectProperty(const std::string& n) {
  return n == "active" || n == "name" || n == "tag" || n == "position";
}

// The first k segments as text for messages: k = 2 of A.b[2].c gives "A.b[2]".
std::string prefix(const std::vector<Segment>& segs, size_t k) {
  std::string p;
  for (size_t i = 0; i < k; ++i) {
    if (i) p += ".";
    p += segs[i].name;
    if (segs[i].indexed) p += "[" + std::to_string(segs[i].index) + "]";
  }
  return p;
}

// Walks the names through the registry before the run, so a misspelt step is caught at once.
// Past a reference to a component type the registry does not know, the run checks the rest.
bool checkQuery(const std::vector<Segment>& segs, std::string& why) {
  // Needs at least one segment, which splitQuery guarantees when it succeeds.
  const ComponentType* type = Registry::global().find(segs[0].name);
  if (!type) {
    why = "no component type \"" + segs[0].name + "\"";
    return false;
  }
  if (segs[0].indexed) {
    why = "\"" + prefix(segs, 1) + "\": a component type takes no [INDEX]";
    return false;
  }
  // What the path has reached so far; `type` is meaningful only while this is Component.
  enum class On { Component, Object, Value } on = On::Component;
  for (size_t k = 1; k < segs.size(); ++k) {
    const Segment& s = segs[k];
    const std::string here = prefix(segs, k);
    switch (on) {
      case On::Value:
        why = "\"" + here + "\" is a value; it has no \"" + s.name + "\"";
        return false;
      case On::Object:
        if (s.indexed) {
          why = "\"" + prefix(segs, k + 1) + "\": only a list field takes [INDEX]";
          return false;
        }
        if (isObjectProperty(s.name)) {
          on = On::Value;
        } else if ((type = Registry::global().find(s.name))) {
          on = On::Component;
        } else {
          why = "\"" + here + "\" is an object: it has active, name, tag, position or a component by type name, not \"" + s.name + "\"";
          return false;
        }
        break;
      case On::Component: {
        const FieldDesc* f = type->field(s.name);
        if (!f) {
          // A component's own field wins over an object property of the same name; the walk looks
          // them up in the same order.
          if (isObjectProperty(s.name) && !s.indexed) {
            on = On::Value;
            break;
          }
          why = type->name + " has no field \"" + s.name + "\"";
          return false;
        }
        // A list without an index is accepted, and the next step is checked against what its
        // entries hold.
        if (s.indexed && !f->list) {
          why = "\"" + prefix(segs, k + 1) + "\": " + type->name + "." + s.name + " is not a list";
          return false;
        }
        if (f->kind == FieldKind::Object || f->kind == FieldKind::Prefab) {
          on = On::Object;
        } else if (f->kind == FieldKind::Component) {
          type = Registry::global().of(f->refType);
          if (!type) return true;  // a base type (Collider...): the run looks at what it holds
        } else {
          on = On::Value;
        }
        break;
      }
    }
  }
  return true;
}

bool walk(Object* o, const std::vector<Segment>& segs, size_t k, Json& out, std::string& why);

bool walkValue(const FieldValue& v, const std::vector<Segment>& segs, size_t k, Json& out, std::string& why) {
  // References go back to walk even at the end of the path, where they are written as a path or
  // null.
  if (auto* o = std::get_if<Object*>(&v)) return walk(*o, segs, k, out, why);
  if (k < segs.size()) {
    why = "\"" + prefix(segs, k) + "\" is a value; it has no \"" + segs[k].name + "\"";
    return false;
  }
  out = toJson(v);
  return true;
}

bool walk(Object* o, const std::vector<Segment>& segs, size_t k, Json& out, std::string& why) {
  if (k == segs.size() || !o) {
    out = refJson(o);  // an empty reference reads null, whatever follows it
    return true;
  }
  const Segment& s = segs[k];
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    if (s.name == "active") out = g->activeSelf();
    else if (s.name == "name") out = g->name;
    else if (s.name == "tag") out = g->tag;
    else if (s.name == "position") {
      const Vec3 p = g->transform().position();
      out = {p.x, p.y, p.z};
    } else {
      // A component the object lacks comes back null, so the query reads null instead of failing.
      return walk(g->getComponentByTypeName(s.name), segs, k + 1, out, why);
    }
    // Steps left after a property are an error. The 0.0 is only a placeholder that makes walkValue
    // word it: Type.position.x reports that "Type.position" is a value with no "x".
    if (k + 1 < segs.size()) return walkValue(FieldValue{0.0}, segs, k + 1, out, why);
    return true;
  }
  auto* c = dynamic_cast<Component*>(o);
  const FieldDesc* f = c && c->type() ? c->type()->field(s.name) : nullptr;
  if (!f) {
    // Passes the same k, so the object reads this very segment as its own property.
    if (c && isObjectProperty(s.name) && !s.indexed) return walk(&c->gameObject(), segs, k, out, why);
    why = (c && c->type() ? c->type()->name : std::string("that component")) + " has no field \"" + s.name + "\"";
    return false;
  }
  if (!f->list) return walkValue(f->get(*c, 0), segs, k + 1, out, why);
  const size_t n = f->size(*c);
  if (s.indexed) {
    // Tested here because the list's length is known only while the game runs.
    if (s.index >= n) {
      why = "\"" + prefix(segs, k + 1) + "\": " + c->type()->name + "." + f->name + " has " + std::to_string(n) + " entries";
      return false;
    }
    return walkValue(f->get(*c, s.index), segs, k + 1, out, why);
  }
  // The rest of the path is applied to every entry: a list of three objects followed by `name`
  // gives three strings. An empty list gives [], a null entry gives null, and one failing entry
  // fails the whole query.
  out = Json::array();
  for (size_t i = 0; i < n; ++i) {
    Json e;
    if (!walkValue(f->get(*c, i), segs, k + 1, e, why)) return false;
    out.push_back(std::move(e));
  }
  return true;
}

// The first live, active component of a registered type.
Component* firstOf(Engine& engine, const ComponentType* type) {
  Component* found = nullptr;
  engine.forEach<Component>([&](Component& c) {
    // The visit runs on after a match, so the !found test is what keeps the first one.
    if (!found && c.type() == type) found = &c;
  });
  return found;
}

bool queryJson(Engine& engine, const std::string& query, Json& out, std::string& why) {
  std::vector<Segment> segs;
  if (!splitQuery(query, segs, why)) return false;
  const ComponentType* type = Registry::global().find(segs[0].name);
  if (!type) {
    why = "no component type \"" + segs[0].name + "\"";
    return false;
  }
  Component* c = firstOf(engine, type);
  if (!c) {
    out = nullptr;  // no such component in the scene right now
    return true;
  }
  // Starts at segment 1, since segment 0 named the type; splitQuery has made sure there is one.
  return walk(c, segs, 1, out, why);
}

}  // namespace tt::script_query
